// The player's volumes and mute and the platform's mute, applied to the Master, Music and SFX
// buses. Volumes are linear 0-1; a bus gets 20 * log10(volume) dB, and is muted instead (keeping
// its last decibel value) when its volume is 0 or either mute is on. The player's mute silences
// everything through Master.
#pragma once

#include "engine/audio/audio_server.h"
#include "engine/core/variant.h"

namespace sv {

class SaveService;

// The audio keys of the save's "settings" section.
struct AudioSettings {
  double master_volume = 1.0;
  double music_volume = 1.0;
  double sfx_volume = 1.0;
  bool muted = false;
};

class AudioSettingsService {
 public:
  static constexpr const char* MASTER_BUS = "Master";
  static constexpr const char* MUSIC_BUS = "Music";
  static constexpr const char* SFX_BUS = "SFX";

  // Null: nothing to apply the settings to (they are still kept).
  explicit AudioSettingsService(AudioServer* server = nullptr);

  // Music and SFX, both sending to Master; buses that exist are left alone.
  static void add_buses(AudioServer& server);

  // "master_volume", "music_volume", "sfx_volume" (1.0 when missing or not a number, clamped to
  // 0-1) and "muted" (false when missing), then the buses.
  void apply_settings(const VariantDict& settings);
  void apply_settings(const AudioSettings& settings);
  void load_from(const SaveService& save);
  // Writes the four keys into the settings section (memory only; the caller saves).
  void store_to(SaveService& save) const;

  void set_master_volume(double volume);
  void set_music_volume(double volume);
  void set_sfx_volume(double volume);
  void set_user_muted(bool muted);
  void set_platform_muted(bool muted);

  AudioSettings get_settings() const { return settings_; }
  bool is_user_muted() const { return settings_.muted; }
  bool is_platform_muted() const { return platform_muted_; }

  // Applies the volumes and mutes to the buses that exist.
  void apply_buses();

 private:
  AudioServer* server_;
  AudioSettings settings_;
  bool platform_muted_ = false;
};

}  // namespace sv
