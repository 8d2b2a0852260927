/*
 * Ties one clip to at most one backend voice by holding that voice's id, which play() sets and
 * stop() or _voice_ended() clears. The constructor registers the player with the server and the
 * destructor stops and unregisters it, so the server must outlive the player. Loop and start
 * position are handed over only at play(), while a volume change also reaches a running voice
 * through _apply_gain().
 */
#include "engine/audio/audio_stream_player.h"

#include <cmath>

#include "engine/audio/audio_server.h"

namespace sv {

AudioStreamPlayer::AudioStreamPlayer(AudioServer& server, std::string bus)
    : server_(server), bus_(std::move(bus)) {
  server_._register(this);
}

AudioStreamPlayer::~AudioStreamPlayer() {
  stop();
  server_._unregister(this);
}

bool AudioStreamPlayer::set_stream(const std::vector<std::string>& candidates) {
  stop();
  clip_ = AudioBackend::INVALID_ID;
  stream_path_.clear();
  for (const std::string& path : candidates) {
    AudioBackend::ClipId clip = server_.load_clip(path);
    if (clip == AudioBackend::INVALID_ID) continue;
    clip_ = clip;
    stream_path_ = path;
    return true;
  }
  return false;
}

double AudioStreamPlayer::stream_length() const {
  return has_stream() ? server_.backend().clip_length(clip_) : 0.0;
}

void AudioStreamPlayer::set_volume_db(double db) {
  volume_db_ = std::isnan(db) ? 0.0 : db;
  _apply_gain();
}

void AudioStreamPlayer::play(double from_seconds) {
  if (!has_stream()) return;
  stop();
  voice_ = server_.backend().play(clip_, std::isfinite(from_seconds) ? from_seconds : 0.0, loop_,
                                  effective_gain());
}

void AudioStreamPlayer::stop() {
  paused_ = false;
  if (voice_ == AudioBackend::INVALID_ID) return;
  server_.backend().stop(voice_);
  voice_ = AudioBackend::INVALID_ID;
}

void AudioStreamPlayer::set_stream_paused(bool paused) {
  if (!has_stream() || paused_ == paused) return;
  paused_ = paused;
  if (_has_voice()) server_.backend().set_paused(voice_, paused);
}

bool AudioStreamPlayer::is_playing() const { return !paused_ && _has_voice(); }

double AudioStreamPlayer::get_playback_position() const {
  return _has_voice() ? server_.backend().position(voice_) : 0.0;
}

double AudioStreamPlayer::effective_gain() const {
  return db_to_linear(volume_db_) * server_.bus_gain(bus_);
}

bool AudioStreamPlayer::_has_voice() const {
  // The id alone is not enough: the backend may have ended the voice before _voice_ended() clears
  // it here.
  return voice_ != AudioBackend::INVALID_ID && server_.backend().is_active(voice_);
}

void AudioStreamPlayer::_apply_gain() {
  if (voice_ != AudioBackend::INVALID_ID) server_.backend().set_gain(voice_, effective_gain());
}

void AudioStreamPlayer::_voice_ended(AudioBackend::VoiceId voice) {
  // An end reported for a voice that play() has since replaced must not clear the new one.
  if (voice != voice_) return;
  voice_ = AudioBackend::INVALID_ID;
  paused_ = false;
  // Called last, with the voice already cleared, so the callback can call play() and keep the new
  // voice.
  if (on_finished) on_finished();
}

}  // namespace sv
