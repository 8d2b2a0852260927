// The audio buses and the players on them, over one backend. A bus has a decibel volume and a
// mute and sends to another bus; "Master" always exists and sends nowhere. A player's voice is
// heard at its own volume times every bus on the way to Master, and at nothing when any of them
// is muted. The backend never sees a bus: the server works out each voice's gain and hands it
// over whenever a bus or a player changes. Players must be gone before their server.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace sv {

class AudioStreamPlayer;

class AudioServer {
 public:
  static constexpr const char* MASTER_BUS = "Master";

  explicit AudioServer(std::unique_ptr<AudioBackend> backend);
  ~AudioServer();
  AudioServer(const AudioServer&) = delete;
  AudioServer& operator=(const AudioServer&) = delete;

  AudioBackend& backend() { return *backend_; }

  // Adds a bus sending to `send` (Master when `send` does not exist); an existing bus is left
  // as it is.
  void add_bus(const std::string& name, const std::string& send = MASTER_BUS);
  bool has_bus(const std::string& name) const;
  // Calls on a bus that does not exist do nothing (getters answer 0 dB, not muted).
  void set_bus_volume_db(const std::string& name, double db);
  double get_bus_volume_db(const std::string& name) const;
  void set_bus_mute(const std::string& name, bool mute);
  bool is_bus_mute(const std::string& name) const;
  // Linear gain of everything a voice on `name` passes through; a missing bus counts as Master.
  double bus_gain(const std::string& name) const;

  // Decodes a file once; later calls with the same path answer the same clip. INVALID_ID when
  // the file is missing or does not decode.
  AudioBackend::ClipId load_clip(const std::string& path);

  // Once a frame on the main thread: hands the backend the frame time and tells the players
  // whose voices ended.
  void update(double delta);
  // When update() is next due (AudioBackend::time_to_next_update).
  double time_to_next_update() const { return backend_->time_to_next_update(); }

 private:
  friend class AudioStreamPlayer;
  struct Bus {
    std::string name;
    std::string send;
    double volume_db = 0.0;
    bool mute = false;
  };
  const Bus* _find(const std::string& name) const;
  Bus* _find(const std::string& name);
  void _register(AudioStreamPlayer* player);
  void _unregister(AudioStreamPlayer* player);
  void _refresh_gains();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Bus> buses_;
  std::vector<AudioStreamPlayer*> players_;
  std::vector<AudioBackend::VoiceId> ended_;
  std::vector<std::pair<std::string, AudioBackend::ClipId>> clips_;
};

// 20 * log10(linear); -80 dB for 0 or less (the usual floor for "silent").
double linear_to_db(double linear);
double db_to_linear(double db);

// The files to try for a sound given without its extension, in order: .ogg, .mp3, .wav.
std::vector<std::string> audio_file_candidates(const std::string& base_path);

}  // namespace sv
