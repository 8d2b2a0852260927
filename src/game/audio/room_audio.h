// The room's sounds: the looping main theme on Music and the watering and wiping effects on SFX,
// with the theme's start after the splash reveal, the player's mute and the platform's pause.
//
// The theme loops in the player itself, so its seam has no gap. A platform pause pauses the
// stream where it is and a resume continues it there. A theme that a mute stopped during the
// pause (or that never got going) starts again from the top on the resume, so the music always
// comes back once the player can hear it.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "game/audio/audio_settings_service.h"

namespace sv {

class RoomAudio {
 public:
  static constexpr const char* MAIN_THEME = "assets/audio/music/main_theme";
  static constexpr const char* WATER_PLANT_SFX = "assets/audio/sfx/water_plant";
  static constexpr const char* WIPE_WINDOW_SFX = "assets/audio/sfx/wipe_window";

  // Both must outlive this object.
  // Sound files are looked up under `resource_dir`.
  RoomAudio(AudioServer& server, AudioSettingsService& settings, std::string resource_dir);

  // Creates the three players once, each with the first of .ogg, .mp3, .wav that decodes
  // (resource paths). A sound without a usable file logs a warning and stays silent.
  void setup_players();

  // Start-up: a room that came from the splash waits for complete_startup_reveal(); any other
  // starts the theme now.
  void begin(bool started_from_splash);
  // Starts the theme if the start was waiting for the reveal; later calls do nothing.
  void complete_startup_reveal();

  void play_water_sfx();
  void play_wipe_window_sfx();

  // From the top, unless there is no theme, it is playing, the platform has paused the game or
  // the player has muted the sound.
  void start_main_theme();
  void stop_main_theme();

  // The player's mute from the menu: stores it in the settings, then stops or starts the theme
  // (a theme still waiting for the splash keeps waiting).
  void set_user_muted(bool muted);
  // The save's audio settings (start-up, and again after a cloud save replaced the file): the
  // volumes and mute go to the buses, and the theme follows the mute as it does from the menu,
  // so a cloud save that unmutes brings the music back.
  void apply_saved_settings(const SaveService& save);

  // The platform pause (or lost focus): mutes the buses and pauses the theme where it is. A
  // second pause before the resume does nothing.
  void pause_for_platform();
  // The resume (or regained focus): lifts the platform mute and brings the theme back.
  void resume_after_platform();

  bool is_platform_paused() const { return platform_paused_; }
  bool is_startup_reveal_pending() const { return startup_reveal_pending_; }
  bool is_main_theme_playing() const { return music_ && music_->is_playing(); }
  double main_theme_position() const { return music_ ? music_->get_playback_position() : 0.0; }

  // Null before setup_players().
  const AudioStreamPlayer* music_player() const { return music_.get(); }
  const AudioStreamPlayer* water_sfx_player() const { return water_.get(); }
  const AudioStreamPlayer* wipe_window_sfx_player() const { return wipe_.get(); }

 private:
  std::unique_ptr<AudioStreamPlayer> _make_player(const char* base, const char* bus, bool loop);
  void _play_effect(AudioStreamPlayer* player);
  void _pause_main_theme_for_platform();
  void _resume_main_theme_after_platform();

  AudioServer& server_;
  AudioSettingsService& settings_;
  std::unique_ptr<AudioStreamPlayer> music_;
  std::unique_ptr<AudioStreamPlayer> water_;
  std::unique_ptr<AudioStreamPlayer> wipe_;

  double music_pause_position_ = 0.0;
  bool music_was_playing_before_pause_ = false;
  bool music_paused_by_platform_ = false;
  bool platform_paused_ = false;
  bool startup_reveal_pending_ = false;
  std::string resource_dir_;
};

}  // namespace sv
