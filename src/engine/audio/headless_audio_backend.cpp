/*
 * Simulates playback by moving each active, unpaused voice forward in update() and appending what
 * happens to events_. Clip and voice ids are indexes into clips_ and voices_, which only grow, so
 * an id stays valid and is not reused after its voice ends. Stopping or ending a voice clears its
 * active flag but keeps the entry; later calls on it change nothing and record nothing.
 */
#include "engine/audio/headless_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_probe.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

AudioBackend::ClipId HeadlessAudioBackend::load_clip(const std::string& path) {
  AudioProbe probe = probe_audio_file(path);
  if (!probe.ok) {
    _record(Event::Kind::LOAD_FAILED, INVALID_ID, 0.0, 0.0, path);
    return INVALID_ID;
  }
  clips_.push_back({path, probe.length_seconds});
  _record(Event::Kind::LOAD, INVALID_ID, 0.0, 0.0, path);
  return static_cast<ClipId>(clips_.size() - 1);
}

double HeadlessAudioBackend::clip_length(ClipId clip) const {
  if (clip < 0 || clip >= static_cast<ClipId>(clips_.size())) return 0.0;
  return clips_[clip].length;
}

AudioBackend::VoiceId HeadlessAudioBackend::play(ClipId clip, double from_seconds, bool loop,
                                                 double gain) {
  if (clip < 0 || clip >= static_cast<ClipId>(clips_.size())) return INVALID_ID;
  Voice v;
  v.clip = clip;
  v.path = clips_[clip].path;
  // A start past the end is pulled back to it: 5 s into a 3 s clip gives 3 s, and the next
  // update() that moves an unlooped voice ends it.
  v.position = std::clamp(from_seconds, 0.0, clips_[clip].length);
  v.gain = gain;
  v.loop = loop;
  v.active = true;
  // Growing voices_ can move its elements, so pointers from voice() or active_voices() must not be
  // kept across play().
  voices_.push_back(v);
  const VoiceId id = static_cast<VoiceId>(voices_.size() - 1);
  _record(Event::Kind::PLAY, id, v.position, gain, v.path);
  return id;
}

void HeadlessAudioBackend::stop(VoiceId id) {
  Voice* v = _voice(id);
  if (!v || !v->active) return;
  v->active = false;
  _record(Event::Kind::STOP, id, v->position, v->gain, v->path);
}

void HeadlessAudioBackend::set_paused(VoiceId id, bool paused) {
  Voice* v = _voice(id);
  if (!v || !v->active || v->paused == paused) return;
  v->paused = paused;
  _record(paused ? Event::Kind::PAUSE : Event::Kind::UNPAUSE, id, v->position, v->gain, v->path);
}

void HeadlessAudioBackend::set_gain(VoiceId id, double gain) {
  Voice* v = _voice(id);
  if (!v || !v->active || v->gain == gain) return;
  v->gain = gain;
  _record(Event::Kind::GAIN, id, v->position, gain, v->path);
}

double HeadlessAudioBackend::position(VoiceId id) const {
  const Voice* v = voice(id);
  return v && v->active ? v->position : 0.0;
}

bool HeadlessAudioBackend::is_active(VoiceId id) const {
  const Voice* v = voice(id);
  return v && v->active;
}

void HeadlessAudioBackend::update(double delta, std::vector<VoiceId>& ended) {
  // Written as a negation so that a NaN delta is refused too.
  if (!(delta > 0.0)) return;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.active || v.paused) continue;
    const double length = clips_[v.clip].length;
    v.position += delta;
    if (v.position < length) continue;
    // The wrap keeps the overshoot: in a 2 s clip, 1.75 s plus a 0.5 s step gives 2.25 s and
    // becomes 0.25 s. A loop of zero length falls through and ends instead, since fmod by zero is
    // NaN.
    if (v.loop && length > 0.0) {
      v.position = std::fmod(v.position, length);
      continue;
    }
    v.position = length;
    v.active = false;
    const auto id = static_cast<VoiceId>(i);
    _record(Event::Kind::END, id, length, v.gain, v.path);
    // Ids are appended and the list is not cleared first, so the caller empties it to see only
    // this step's ends.
    ended.push_back(id);
  }
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::voice(VoiceId id) const {
  if (id < 0 || id >= static_cast<VoiceId>(voices_.size())) return nullptr;
  return &voices_[id];
}

std::vector<const HeadlessAudioBackend::Voice*> HeadlessAudioBackend::active_voices() const {
  std::vector<const Voice*> out;
  for (const Voice& v : voices_)
    if (v.active) out.push_back(&v);
  return out;
}

double HeadlessAudioBackend::audible_gain(const std::string& path) const {
  double sum = 0.0;
  for (const Voice& v : voices_)
    if (v.active && !v.paused && v.path == path) sum += v.gain;
  return sum;
}

void HeadlessAudioBackend::_record(Event::Kind kind, VoiceId voice, double position, double gain,
                                   std::string path) {
  if (echo_) {
    // Indexed by the value of Kind, so the order must match the enum's.
    static const char* const names[] = {"load", "load failed", "play", "stop", "pause", "unpause", "gain", "end"};
    log_info(format("Audio: %s %s at %.3f s, gain %.3f", names[static_cast<int>(kind)], path.c_str(),
                    position, gain));
  }
  events_.push_back({kind, voice, std::move(path), position, gain});
}

HeadlessAudioBackend::Voice* HeadlessAudioBackend::_voice(VoiceId id) {
  return const_cast<Voice*>(static_cast<const HeadlessAudioBackend*>(this)->voice(id));
}

}  // namespace sv

