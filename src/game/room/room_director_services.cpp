// The services around the room: the platform bridge and the cloud copy, the audio and the
// language (they join later), and the window notifications.
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "game/persistence/save_service.h"
#include "game/room/room_director.h"

namespace sv {

Clock& RoomDirector::clock() const { return tree()->services().clock(); }
WindowControl& RoomDirector::window() const { return tree()->services().window(); }
ResourceLoader RoomDirector::resources() const { return ResourceLoader(tree()->services().resource_dir()); }

void RoomDirector::_setup_audio_settings() {}
void RoomDirector::_setup_platform_bridge() {}
void RoomDirector::_apply_saved_language() {}
void RoomDirector::_setup_audio_players() {}
void RoomDirector::_play_main_theme() {}
void RoomDirector::_play_water_sfx() {}
void RoomDirector::_play_wipe_window_sfx() {}
void RoomDirector::_save_cloud_now() {}
void RoomDirector::_notify_game_ready_deferred() {}

void RoomDirector::_on_platform_pause_requested() {
  if (platform_paused) return;
  platform_paused = true;
  if (!debug_fresh_session && save_service_) {
    save_service_->save();
    _save_cloud_now();
  }
  if (SceneTree* t = tree()) t->set_paused(true);
}

void RoomDirector::_on_platform_resume_requested() {
  if (SceneTree* t = tree()) t->set_paused(false);
  platform_paused = false;
  _refresh_after_resume();
}

// Also on a developer fresh start the file is written here (settings survive such a run); only
// the cloud copy is skipped.
void RoomDirector::_on_window_close_requested() {
  if (save_service_) save_service_->save();
  _save_cloud_now();
}

}  // namespace sv
