// The browser's sound device: Web Audio. A clip is fetched from beside the page and decoded once
// (decodeAudioData); a voice is a buffer source started at an offset through its own gain node,
// and its onended (a main-thread event) is handed over in update().
//
// load_clip must answer at once, but fetching and decoding cannot: a file counts as present when
// the package holds its stand-in (an empty file at the same path, written by the build for every
// sound served beside the page) and as decodable when the browser claims its type
// (canPlayType). So a browser without Ogg Vorbis moves on to the .mp3 or .wav. A voice of a clip
// still decoding waits and starts once the clip is ready; a clip whose decode fails after all
// logs one warning and its voices go quiet without an end.
//
// Browsers start audio suspended; the context resumes on the first pointer, touch or key.
// The page can read what plays through Module.svAudio.state() (the browser tests do).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace sv {

class WebAudioBackend : public AudioBackend {
 public:
  WebAudioBackend();
  ~WebAudioBackend() override;
  WebAudioBackend(const WebAudioBackend&) = delete;
  WebAudioBackend& operator=(const WebAudioBackend&) = delete;

  ClipId load_clip(const std::string& path) override;
  double clip_length(ClipId clip) const override;
  VoiceId play(ClipId clip, double from_seconds, bool loop, double gain) override;
  void stop(VoiceId voice) override;
  void set_paused(VoiceId voice, bool paused) override;
  void set_gain(VoiceId voice, double gain) override;
  double position(VoiceId voice) const override;
  bool is_active(VoiceId voice) const override;
  void update(double delta, std::vector<VoiceId>& ended) override;

  // The page has an AudioContext at all.
  static bool available();
  // The URL a resource path is fetched from: relative to the page (the game may be served from
  // any folder), so leading slashes are dropped.
  static std::string page_url(const std::string& path);

 private:
  std::vector<ClipId> clips_;
  int next_id_ = 1;
};

}  // namespace sv
