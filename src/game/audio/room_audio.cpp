/*
 * Decides when the theme and the effects may sound. The splash reveal, the player's mute and the
 * platform's pause can each hold the theme back: start_main_theme() tests the last two, while its
 * callers look after the reveal. setup_players() has to come before begin(), or the start finds no
 * player. A pause notes where the theme was, and the resume uses that to continue it or start
 * over.
 */
#include "game/audio/room_audio.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

RoomAudio::RoomAudio(AudioServer& server, AudioSettingsService& settings, std::string resource_dir)
    : server_(server), settings_(settings), resource_dir_(std::move(resource_dir)) {}

void RoomAudio::setup_players() {
  if (music_) return;
  AudioSettingsService::add_buses(server_);
  // apply_buses() skips buses that do not exist, so settings loaded earlier are applied again now
  // that Music and SFX are there.
  settings_.apply_buses();
  music_ = _make_player(MAIN_THEME, AudioSettingsService::MUSIC_BUS, true);
  water_ = _make_player(WATER_PLANT_SFX, AudioSettingsService::SFX_BUS, false);
  wipe_ = _make_player(WIPE_WINDOW_SFX, AudioSettingsService::SFX_BUS, false);
}

std::unique_ptr<AudioStreamPlayer> RoomAudio::_make_player(const char* base, const char* bus,
                                                           bool loop) {
  auto player = std::make_unique<AudioStreamPlayer>(server_, bus);
  player->set_loop(loop);
  if (!player->set_stream(audio_file_candidates(resource_dir_.empty() ? std::string(base) : resource_dir_ + "/" + base)))
    log_warning(format("Audio: no playable %s (.ogg, .mp3 or .wav); it stays silent.", base));
  // The player is returned even without a stream, which is why the play methods test has_stream().
  return player;
}

void RoomAudio::begin(bool started_from_splash) {
  startup_reveal_pending_ = started_from_splash;
  if (!started_from_splash) start_main_theme();
}

void RoomAudio::complete_startup_reveal() {
  if (!startup_reveal_pending_) return;
  // Cleared even if a mute or pause blocks the start below, so the later unmute or resume is free
  // to start the theme.
  startup_reveal_pending_ = false;
  start_main_theme();
}

void RoomAudio::play_water_sfx() { _play_effect(water_.get()); }
void RoomAudio::play_wipe_window_sfx() { _play_effect(wipe_.get()); }

void RoomAudio::_play_effect(AudioStreamPlayer* player) {
  if (!player || !player->has_stream()) return;
  player->play(0.0);  // replaces a voice that is still sounding
}

void RoomAudio::start_main_theme() {
  if (!music_ || !music_->has_stream() || music_->is_playing()) return;
  if (platform_paused_ || settings_.is_user_muted()) return;
  music_->set_stream_paused(false);
  music_paused_by_platform_ = false;
  music_->play(0.0);
}

void RoomAudio::stop_main_theme() {
  // Forgetting the pause state keeps a later resume from continuing a theme that was stopped on
  // purpose.
  music_paused_by_platform_ = false;
  music_was_playing_before_pause_ = false;
  music_pause_position_ = 0.0;
  if (!music_) return;
  music_->set_stream_paused(false);
  music_->stop();
}

void RoomAudio::set_user_muted(bool muted) {
  settings_.set_user_muted(muted);
  if (muted)
    stop_main_theme();
  else if (!startup_reveal_pending_)
    start_main_theme();
}

void RoomAudio::apply_saved_settings(const SaveService& save) {
  settings_.load_from(save);
  // The settings already hold this mute; passing it on again makes the theme follow it.
  set_user_muted(settings_.is_user_muted());
}

void RoomAudio::pause_for_platform() {
  // A second pause would otherwise overwrite the noted state with that of a theme already paused.
  if (platform_paused_) return;
  platform_paused_ = true;
  settings_.set_platform_muted(true);
  _pause_main_theme_for_platform();
}

void RoomAudio::resume_after_platform() {
  // Must be cleared first, because the resume below and start_main_theme() both give up while it
  // is set.
  platform_paused_ = false;
  settings_.set_platform_muted(false);
  _resume_main_theme_after_platform();
}

void RoomAudio::_pause_main_theme_for_platform() {
  if (!music_) return;
  music_was_playing_before_pause_ = music_->is_playing();
  if (!music_was_playing_before_pause_) return;
  // Needed only if the player has stopped by the resume: a theme paused at 12.5 normally just
  // continues, otherwise it is played again from 12.5.
  music_pause_position_ = music_->get_playback_position();
  music_->set_stream_paused(true);
  music_paused_by_platform_ = true;
}

void RoomAudio::_resume_main_theme_after_platform() {
  if (!music_ || !music_->has_stream()) return;
  if (settings_.is_user_muted() || platform_paused_) return;
  if (music_paused_by_platform_) {
    music_->set_stream_paused(false);
    music_paused_by_platform_ = false;
  } else if (music_was_playing_before_pause_ && !music_->is_playing()) {
    music_->play(music_pause_position_);
  }
  music_was_playing_before_pause_ = false;
  // A mute and unmute during the pause stopped the theme and forgot it was playing; the
  // player can hear again, so it starts over (not while the splash still holds it back).
  if (!music_->is_playing() && !startup_reveal_pending_) start_main_theme();
}

}  // namespace sv
