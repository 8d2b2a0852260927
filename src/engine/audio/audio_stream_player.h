// One sound on one bus: a clip chosen from candidate files, and at most one voice of it at a
// time. A player without a clip stays silent and every call on it does nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace sv {

class AudioServer;

class AudioStreamPlayer {
 public:
  AudioStreamPlayer(AudioServer& server, std::string bus);
  ~AudioStreamPlayer();
  AudioStreamPlayer(const AudioStreamPlayer&) = delete;
  AudioStreamPlayer& operator=(const AudioStreamPlayer&) = delete;

  // Loads the first candidate that decodes; a file that exists but does not decode counts as
  // missing. False (and no sound) when none does. Stops what was playing.
  bool set_stream(const std::vector<std::string>& candidates);
  bool has_stream() const { return clip_ != AudioBackend::INVALID_ID; }
  // The file that was chosen, "" without a sound.
  const std::string& stream_path() const { return stream_path_; }
  double stream_length() const;

  const std::string& bus() const { return bus_; }
  // A looping player wraps to the start and never reports an end.
  void set_loop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  void set_volume_db(double db);
  double volume_db() const { return volume_db_; }

  // Starts from `from_seconds`, replacing any voice (a paused one too).
  void play(double from_seconds = 0.0);
  void stop();
  // Pausing keeps the voice and its position; unpausing continues from there.
  void set_stream_paused(bool paused);
  bool is_stream_paused() const { return paused_; }
  // Has a voice that is not paused.
  bool is_playing() const;
  double get_playback_position() const;
  // The linear gain the voice gets now (player volume times the buses, 0 when muted).
  double effective_gain() const;

  // Called on the main thread (from AudioServer::update) when a voice plays to its end.
  std::function<void()> on_finished;

 private:
  friend class AudioServer;
  bool _has_voice() const;
  void _apply_gain();
  void _voice_ended(AudioBackend::VoiceId voice);

  AudioServer& server_;
  std::string bus_;
  AudioBackend::ClipId clip_ = AudioBackend::INVALID_ID;
  AudioBackend::VoiceId voice_ = AudioBackend::INVALID_ID;
  std::string stream_path_;
  bool loop_ = false;
  bool paused_ = false;
  double volume_db_ = 0.0;
};

}  // namespace sv
