/*
 * Keeps the player's volumes and mute next to the platform's mute and carries them to the server's
 * buses. Each setter stores its value and calls apply_buses(), which works out all three buses
 * anew, so the setters can be called in any order. The platform's mute stays out of the saved
 * settings, so a pause leaves no trace in the save.
 */
#include "game/audio/audio_settings_service.h"

#include <algorithm>
#include <cmath>

#include "game/persistence/save_service.h"

namespace sv {

namespace {

// NaN needs its own test because std::clamp would hand it back unchanged. Otherwise 1.7 becomes
// 1.0 and -0.2 becomes 0.0.
double clamp_volume(double v) { return std::isnan(v) ? 1.0 : std::clamp(v, 0.0, 1.0); }

double volume_of(const VariantDict& d, const char* key) {
  auto it = d.find(key);
  if (it == d.end() || !it->second.is_number()) return 1.0;
  return clamp_volume(it->second.as_float(1.0));
}

}  // namespace

AudioSettingsService::AudioSettingsService(AudioServer* server) : server_(server) {}

void AudioSettingsService::add_buses(AudioServer& server) {
  server.add_bus(MUSIC_BUS, MASTER_BUS);
  server.add_bus(SFX_BUS, MASTER_BUS);
}

void AudioSettingsService::apply_settings(const VariantDict& settings) {
  // Starts from fresh values, so a key missing from the dictionary returns to its default and does
  // not keep the current setting.
  AudioSettings s;
  s.master_volume = volume_of(settings, "master_volume");
  s.music_volume = volume_of(settings, "music_volume");
  s.sfx_volume = volume_of(settings, "sfx_volume");
  s.muted = dict_bool(settings, "muted", false);
  apply_settings(s);
}

void AudioSettingsService::apply_settings(const AudioSettings& settings) {
  settings_.master_volume = clamp_volume(settings.master_volume);
  settings_.music_volume = clamp_volume(settings.music_volume);
  settings_.sfx_volume = clamp_volume(settings.sfx_volume);
  settings_.muted = settings.muted;
  apply_buses();
}

void AudioSettingsService::load_from(const SaveService& save) { apply_settings(save.get_settings()); }

void AudioSettingsService::store_to(SaveService& save) const {
  save.set_setting("master_volume", settings_.master_volume);
  save.set_setting("music_volume", settings_.music_volume);
  save.set_setting("sfx_volume", settings_.sfx_volume);
  save.set_setting("muted", settings_.muted);
}

void AudioSettingsService::set_master_volume(double volume) {
  settings_.master_volume = clamp_volume(volume);
  apply_buses();
}

void AudioSettingsService::set_music_volume(double volume) {
  settings_.music_volume = clamp_volume(volume);
  apply_buses();
}

void AudioSettingsService::set_sfx_volume(double volume) {
  settings_.sfx_volume = clamp_volume(volume);
  apply_buses();
}

void AudioSettingsService::set_user_muted(bool muted) {
  settings_.muted = muted;
  apply_buses();
}

void AudioSettingsService::set_platform_muted(bool muted) {
  platform_muted_ = muted;
  apply_buses();
}

void AudioSettingsService::apply_buses() {
  if (!server_) return;
  const std::pair<const char*, double> buses[] = {{MASTER_BUS, settings_.master_volume},
                                                  {MUSIC_BUS, settings_.music_volume},
                                                  {SFX_BUS, settings_.sfx_volume}};
  for (const auto& [name, volume] : buses) {
    if (!server_->has_bus(name)) continue;
    // A volume of 0 has to mute, since log10(0) is minus infinity. Either mute marks all three
    // buses.
    const bool mute = settings_.muted || platform_muted_ || volume <= 0.0;
    server_->set_bus_mute(name, mute);
    // Full volume gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
    if (!mute) server_->set_bus_volume_db(name, 20.0 * std::log10(volume));
  }
}

}  // namespace sv
