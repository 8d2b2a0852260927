#include "game/platform/platform_module.h"

#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "game/persistence/save_service.h"
#include "game/platform/platform_bridge_choice.h"

namespace sv {

// Only the browser program hands the services a page, so a page is what marks a browser run.
PlatformModule::PlatformModule(const EngineServices& services, RoomSteps steps)
    : bridge_(choose_platform_bridge(services.page(), services.page() != nullptr)), steps_(std::move(steps)) {
  bridge_->platform_pause_requested.connect([this] { pause(PauseState::PLATFORM); });
  bridge_->platform_resume_requested.connect([this] { resume(PauseState::PLATFORM); });
}

PlatformModule::~PlatformModule() = default;

void PlatformModule::load_cloud_save(SaveService& save, bool developer_fresh_session, const std::string& today_key) {
  const int id = bridge_->cloud_data_loaded.connect([&](const VariantDict& cloud) {
    if (developer_fresh_session) return;
    if (save.merge_cloud_dictionary(cloud, today_key)) log_info("Sillvane: the cloud save replaced the local file");
  });
  bridge_->load_cloud_save();
  bridge_->cloud_data_loaded.disconnect(id);
}

void PlatformModule::bind(Node& room, RoomContext& ctx) {
  (void)ctx;
  room_ = &room;
  SceneTree* tree = room.tree();
  if (!tree) {
    report_ready();
    return;
  }
  std::weak_ptr<void> alive = room.lifetime();
  tree->call_deferred([this, alive] {
    if (!alive.expired()) report_ready();
  });
}

void PlatformModule::after_save(RoomContext& ctx) { bridge_->save_cloud_data(ctx.save.to_cloud_dictionary()); }

void PlatformModule::report_ready() {
  if (ready_reported_) return;
  ready_reported_ = true;
  bridge_->game_ready();
  if (!menu_open_ && !pause_state_.is_paused()) set_playing(true);
}

void PlatformModule::set_playing(bool playing) {
  if (playing == playing_) return;
  playing_ = playing;
  if (playing) {
    bridge_->gameplay_start();
  } else {
    bridge_->gameplay_stop();
  }
}

// The bridge and the platform's callbacks live outside the tree, so a paused tree still hears
// the resume; a menu that must stay usable runs with PROCESS_MODE_ALWAYS.
void PlatformModule::pause(PauseState::Cause cause) {
  if (!pause_state_.pause(cause)) return;
  if (steps_.save_now) steps_.save_now();
  if (SceneTree* tree = room_ ? room_->tree() : nullptr) tree->set_paused(true);
  set_playing(false);
}

void PlatformModule::resume(PauseState::Cause cause) {
  if (!pause_state_.resume(cause)) return;
  if (SceneTree* tree = room_ ? room_->tree() : nullptr) tree->set_paused(false);
  if (steps_.refresh_after_resume) steps_.refresh_after_resume();
  if (ready_reported_ && !menu_open_) set_playing(true);
}

void PlatformModule::menu_opened() {
  menu_open_ = true;
  set_playing(false);
}

void PlatformModule::menu_closed() {
  menu_open_ = false;
  if (ready_reported_ && !pause_state_.is_paused()) set_playing(true);
}

void PlatformModule::developer_status(const RoomContext&, DeveloperStatus& status) const {
  const std::string name = bridge_->get_platform_name();
  // The standalone bridge also reports itself available, so the cloud is named by the bridge itself.
  status.line(DeveloperBlock::TIME,
              format("SAVE SOURCE: %s", bridge_->is_available() && name == "yandex" ? "YANDEX" : "LOCAL"));
  status.line(DeveloperBlock::TIME, format("PLATFORM: %s", name.c_str()));
}

}  // namespace sv
