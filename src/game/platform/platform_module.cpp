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
  bridge_->cloud_data_loaded.connect([this](const VariantDict& cloud) { merge_late_cloud_save(cloud); });
  // Paused by the platform before the room existed (an advert at start-up): the room starts
  // paused. There is nothing to save or stop yet; bind pauses the tree.
  if (bridge_->platform_paused()) pause_state_.pause(PauseState::PLATFORM);
}

PlatformModule::~PlatformModule() = default;

void PlatformModule::load_cloud_save(SaveService& save, bool developer_fresh_session, const std::string& today_key) {
  save_ = &save;
  developer_fresh_session_ = developer_fresh_session;
  startup_merge_baseline_ = save.merge_baseline_updated_at();
  const VariantDict cloud = bridge_->load_cloud_save();
  if (developer_fresh_session) return;
  if (save.merge_cloud_dictionary(cloud, today_key)) {
    log_info("Sillvane: the cloud save replaced the local file");
    startup_merge_baseline_ = save.merge_baseline_updated_at();
  }
}

void PlatformModule::merge_late_cloud_save(const VariantDict& cloud) {
  if (!save_ || !ctx_ || developer_fresh_session_) return;
  const bool replaced = save_->merge_cloud_dictionary(cloud, ctx_->view.date_info.date_key, startup_merge_baseline_);
  log_info(replaced ? "Sillvane: the cloud save replaced the local file"
                    : "Sillvane: the late cloud save did not replace the local file");
  if (steps_.take_late_cloud_save) steps_.take_late_cloud_save(replaced);
}

void PlatformModule::bind(Node& room, RoomContext& ctx) {
  ctx_ = &ctx;
  room_ = &room;
  SceneTree* tree = room.tree();
  if (tree && pause_state_.is_paused()) tree->set_paused(true);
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
