/*
 * Connects the room's events to its sound. bind() builds the server, the settings and the
 * RoomAudio in that order, because each works on the ones before it, and adds a node that updates
 * the server. Until then the event handlers and setters do nothing, since they test audio_.
 * Changes from the menu take effect first and are then copied into the save.
 */
#include "game/audio/audio_module.h"

#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/sdl/make_audio_backend.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_tree.h"
#include "game/persistence/save_service.h"
#include "game/platform/platform_module.h"
#include "game/room/room_host.h"

namespace sv {

namespace {

// Keeps the server going every frame, paused or not.
class AudioPump : public Node {
 public:
  explicit AudioPump(AudioServer& server) : Node(AudioModule::PLAYERS_NODE), server_(server) {
    set_process_mode(PROCESS_MODE_ALWAYS);
    set_process(true);
  }
  void _process(double delta) override { server_.update(delta); }
  double _time_to_next_process() const override { return server_.time_to_next_update(); }

 private:
  // The module owns the server while the room owns this node, so the node must not be processed
  // after the module is gone.
  AudioServer& server_;
};

// A room outside a tree and a window that is not a Platform both count as headless; only a
// Platform that says otherwise gets a real device.
bool runs_headless(const Node& room) {
  if (!room.tree()) return true;
  const auto* platform = dynamic_cast<const Platform*>(&room.tree()->services().window());
  return platform == nullptr || platform->is_headless();
}

}  // namespace

AudioModule::AudioModule() = default;

AudioModule::~AudioModule() {
  // RoomAudio refers to the settings and the server, and the settings point to the server, so the
  // users go first.
  audio_.reset();
  settings_.reset();
  server_.reset();
}

void AudioModule::bind(Node& room, RoomContext& ctx) {
  if (server_) return;
  const bool headless = runs_headless(room);
  server_ = std::make_unique<AudioServer>(make_audio_backend(headless));
  // Headless runs tell the log what would be heard.
  if (auto* quiet = headless_backend(); quiet && headless) quiet->set_echo(true);
  AudioSettingsService::add_buses(*server_);
  settings_ = std::make_unique<AudioSettingsService>(server_.get());
  audio_ = std::make_unique<RoomAudio>(*server_, *settings_, ctx.resources.root());
  room.add_child(std::make_unique<AudioPump>(*server_));
  // This runs while there are no players yet, so a save without mute cannot start the theme before
  // begin() knows about the splash.
  audio_->apply_saved_settings(ctx.save);
  audio_->setup_players();
  // A room that starts under the platform's pause starts silent; the resume brings the theme.
  if (auto* host = dynamic_cast<RoomHost*>(&room); host && host->platform().is_paused()) audio_->pause_for_platform();
  // Comes last because starting the theme needs the player, the mute and the pause state in place.
  audio_->begin(room.has_meta(RoomHost::STARTED_FROM_SPLASH_META));
}

HeadlessAudioBackend* AudioModule::headless_backend() {
  return server_ ? dynamic_cast<HeadlessAudioBackend*>(&server_->backend()) : nullptr;
}

void AudioModule::on_care(RoomContext&, const CareOutcome& outcome) {
  if (!audio_) return;
  switch (outcome.sound) {
    case CareSound::WATER: audio_->play_water_sfx(); break;
    case CareSound::WIPE_WINDOW: audio_->play_wipe_window_sfx(); break;
    case CareSound::NONE: break;
  }
}

void AudioModule::developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) {
  CareOutcome outcome;
  outcome.sound = refresh.sound;
  on_care(ctx, outcome);
}

void AudioModule::on_pause(RoomContext&) {
  if (audio_) audio_->pause_for_platform();
}

void AudioModule::on_resume(RoomContext&) {
  if (audio_) audio_->resume_after_platform();
}

void AudioModule::on_startup_reveal(RoomContext&) {
  if (audio_) audio_->complete_startup_reveal();
}

void AudioModule::on_save_reloaded(RoomContext& ctx) {
  if (audio_) audio_->apply_saved_settings(ctx.save);
}

// Needs settings_, which the callers ensure by testing audio_, created after it in bind().
void AudioModule::store(RoomContext& ctx) {
  settings_->store_to(ctx.save);
  ctx.changes.save = true;
}

void AudioModule::set_master_volume(RoomContext& ctx, double volume) {
  if (!audio_) return;
  // The setting is clamped before store() reads it back, so 1.4 is saved as 1.0.
  settings_->set_master_volume(volume);
  store(ctx);
}

void AudioModule::set_music_volume(RoomContext& ctx, double volume) {
  if (!audio_) return;
  settings_->set_music_volume(volume);
  store(ctx);
}

void AudioModule::set_sfx_volume(RoomContext& ctx, double volume) {
  if (!audio_) return;
  settings_->set_sfx_volume(volume);
  store(ctx);
}

void AudioModule::set_user_muted(RoomContext& ctx, bool muted) {
  if (!audio_) return;
  // Goes through RoomAudio and not straight to the settings, because the theme must stop or start
  // as well.
  audio_->set_user_muted(muted);
  store(ctx);
}

}  // namespace sv
