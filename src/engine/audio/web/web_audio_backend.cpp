/*
 * Carries the AudioBackend calls over to Web Audio: the C++ methods pass ids to small JavaScript
 * functions that share one table, Module.svAudio, of clips, voices and ended ids. A voice sounds
 * once the context exists, its clip is decoded and it is not paused, so play, the end of a decode
 * and an unpause each try to start it. Natural ends queue up in A.ended until update() drains
 * them. sv_wa_init has to run first, since the other functions use the table without checking for
 * it.
 */
#include "engine/audio/web/web_audio_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <system_error>
#include <filesystem>

namespace sv {

namespace {

// The page side keeps the decoded buffers and the sounding nodes; ids are the C++ side's.
EM_JS(int, sv_wa_init, (), {
  if (Module.svAudio) return Module.svAudio.usable ? 1 : 0;
  var C = window.AudioContext || window.webkitAudioContext;
  // Making the context holds the page up for tens of milliseconds, hundreds on a busy machine:
  // it is made after the first frame (or at a first gesture, if one comes sooner). Until then
  // the sounds download, and voices wait for it as they wait for their sound.
  var A = Module.svAudio = {ctx: null, usable: !!C, clips: {}, voices: {}, ended: []};
  if (!C) return 0;
  var ready;
  A.ready = new Promise(function(done) { ready = done; });
  A.open = function() {
    // Both the first-frame timer and a gesture lead here; whichever comes second finds the context
    // made and does nothing.
    if (A.ctx || !A.usable) return;
    try {
      A.ctx = new C();
    } catch (e) {
      // From here sv_wa_init answers 0, so load_clip refuses new clips. Resolving ready with null
      // makes the waiting loads fail instead of waiting for good.
      A.usable = false;
      console.warn('WARNING: WebAudioBackend: no audio context (' + e + '); the game stays silent');
      ready(null);
      return;
    }
    // Voices asked for before the context existed have no gain node yet.
    Object.keys(A.voices).forEach(function(id) {
      A.attach(A.voices[id]);
      if (A.clips[A.voices[id].clip].buffer && !A.voices[id].paused) A.start(Number(id));
    });
    ready(A.ctx);
  };
  A.attach = function(v) {
    // Safe to repeat: a voice keeps its first node. The gain comes from v.gain, so a change made
    // while the voice had no node is not lost.
    if (v.node || !A.ctx) return;
    v.node = A.ctx.createGain();
    v.node.gain.value = v.gain;
    v.node.connect(A.ctx.destination);
  };
  var first = Module['onFirstFrame'];
  if (first) {
    // The page's own hook still runs first, with its arguments; the timeout lets that call return
    // before the context is made.
    Module['onFirstFrame'] = function() {
      first.apply(this, arguments);
      setTimeout(A.open, 0);
    };
  } else {
    setTimeout(A.open, 0);
  }
  var gestures = ['pointerdown', 'keydown', 'touchend'];
  var unlock = function() {
    A.open();
    // The listeners stay until a gesture finds the context running, so a resume that did not take
    // is tried again at the next one.
    if (!A.ctx || A.ctx.state === 'running') {
      gestures.forEach(function(t) { window.removeEventListener(t, unlock, true); });
      return;
    }
    A.ctx.resume().catch(function() {});
  };
  gestures.forEach(function(t) { window.addEventListener(t, unlock, true); });
  A.position = function(v) {
    // With no source the voice is paused or waiting, and offset is its place. Otherwise the time
    // since the start is added: a 10 s clip started at 8 and heard for 5 s is at 3 when it loops,
    // at 10 when it does not.
    if (!v.source) return v.offset;
    var at = v.offset + (A.ctx.currentTime - v.startedAt);
    var length = v.source.buffer.duration;
    return v.loop && length > 0 ? at % length : Math.min(at, length);
  };
  A.halt = function(v) {
    if (!v.source) return;
    var src = v.source;
    // The source is forgotten and its onended removed before stop(), which would otherwise fire
    // the event and report a paused voice as ended.
    v.source = null;
    src.onended = null;
    try { src.stop(); } catch (e) {}
    src.disconnect();
  };
  A.start = function(id) {
    // Needs a decoded clip. A buffer source can be started only once, so each resume builds a new
    // one on the voice's lasting gain node.
    var v = A.voices[id], clip = A.clips[v.clip];
    if (!A.ctx) return;
    A.attach(v);
    var src = A.ctx.createBufferSource();
    src.buffer = clip.buffer;
    src.loop = v.loop;
    src.connect(v.node);
    src.onended = function() {
      // An event from a source the voice no longer uses must not end it.
      if (A.voices[id] !== v || v.source !== src) return;
      v.source = null;
      delete A.voices[id];
      A.ended.push(id);
    };
    // A voice played before its clip was decoded may hold an offset past the end, as the length
    // was not known then.
    v.offset = Math.max(0, Math.min(v.offset, clip.buffer.duration));
    v.startedAt = A.ctx.currentTime;
    v.source = src;
    src.start(0, v.offset);
  };
  // What is heard now, for the page and its tests.
  A.state = function() {
    var voices = Object.keys(A.voices).map(function(id) {
      var v = A.voices[id], clip = A.clips[v.clip];
      return {voice: Number(id), path: clip.url, loop: v.loop, paused: v.paused, sounding: !!v.source,
              waiting: !clip.buffer, gain: v.gain, position: A.position(v)};
    });
    var clips = Object.keys(A.clips).map(function(id) {
      var clip = A.clips[id];
      return {path: clip.url, decoded: !!clip.buffer, failed: clip.failed};
    });
    return {context: A.ctx ? A.ctx.state : 'not made yet', clips: clips, voices: voices};
  };
  return 1;
});

EM_JS(int, sv_wa_can_decode, (const char* mime), {
  var probe = document.createElement('audio');
  return probe.canPlayType && probe.canPlayType(UTF8ToString(mime)) !== '' ? 1 : 0;
});

// The clip is entered before the fetch begins, so sv_wa_play can already accept voices for it.
EM_JS(void, sv_wa_load, (int id, const char* url_text), {
  var A = Module.svAudio, url = UTF8ToString(url_text);
  var clip = A.clips[id] = {url: url, buffer: null, failed: false};
  fetch(url).then(function(r) {
    // fetch does not reject on an HTTP error such as 404, so the status has to be checked here.
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.arrayBuffer();
  }).then(function(bytes) {
    return A.ready.then(function(ctx) {
      if (!ctx) throw new Error('no audio context');
      return new Promise(function(ok, bad) { ctx.decodeAudioData(bytes, ok, bad); });
    });
  }).then(function(buffer) {
    clip.buffer = buffer;
    // Starts the voices that waited for this clip; a paused one is left for sv_wa_pause to start.
    Object.keys(A.voices).forEach(function(v) {
      if (A.voices[v].clip === id && !A.voices[v].paused) A.start(Number(v));
    });
  }).catch(function(e) {
    clip.failed = true;
    console.warn('WARNING: WebAudioBackend: ' + url + ' did not decode (' + e + '); it stays silent');
    // These voices are removed without entering A.ended, so update() does not report them, though
    // is_active turns false.
    Object.keys(A.voices).forEach(function(v) {
      if (A.voices[v].clip === id) delete A.voices[v];
    });
  });
});

EM_JS(double, sv_wa_length, (int id), {
  var clip = Module.svAudio.clips[id];
  return clip && clip.buffer ? clip.buffer.duration : 0;
});

// Answers 0 for an unknown or failed clip. The voice is stored before A.start, which looks it up
// by id.
EM_JS(int, sv_wa_play, (int id, int clip_id, double from, int loop, double gain), {
  var A = Module.svAudio, clip = A.clips[clip_id];
  if (!clip || clip.failed) return 0;
  var v = A.voices[id] = {clip: clip_id, loop: !!loop, gain: gain, node: null, source: null, offset: Math.max(0, from),
                          startedAt: 0, paused: false};
  A.attach(v);
  if (clip.buffer) A.start(id);
  return 1;
});

EM_JS(void, sv_wa_stop, (int id), {
  var A = Module.svAudio, v = A.voices[id];
  if (!v) return;
  A.halt(v);
  if (v.node) v.node.disconnect();
  delete A.voices[id];
});

// A repeated call with the same state returns early; a second unpause would otherwise start
// another source over the one playing.
EM_JS(void, sv_wa_pause, (int id, int paused), {
  var A = Module.svAudio, v = A.voices[id];
  if (!v || v.paused === !!paused) return;
  v.paused = !!paused;
  if (paused) {
    // Read before the halt, which clears the source: a voice started at 2 s and paused 3 s later
    // keeps 5, where a later read would give 2 again.
    v.offset = A.position(v);
    A.halt(v);
  } else if (A.clips[v.clip].buffer) {
    A.start(id);
  }
});

EM_JS(void, sv_wa_gain, (int id, double gain), {
  var v = Module.svAudio.voices[id];
  if (!v) return;
  v.gain = gain;
  if (v.node) v.node.gain.value = gain;
});

EM_JS(double, sv_wa_position, (int id), {
  var A = Module.svAudio, v = A.voices[id];
  return v ? A.position(v) : 0;
});

EM_JS(int, sv_wa_active, (int id), { return Module.svAudio.voices[id] ? 1 : 0; });

// One ended voice per call, -1 when there is none left.
EM_JS(int, sv_wa_take_ended, (), {
  var A = Module.svAudio;
  while (A.ended.length) {
    var id = A.ended.shift();
    if (!A.voices[id]) return id;
  }
  return -1;
});

// The context stays in Module.svAudio for the next backend. The tables are emptied because that
// backend counts its ids from 1 again.
EM_JS(void, sv_wa_close, (), {
  var A = Module.svAudio;
  Object.keys(A.voices).forEach(function(v) {
    A.halt(A.voices[v]);
    if (A.voices[v].node) A.voices[v].node.disconnect();
  });
  A.voices = {};
  A.clips = {};
  A.ended = [];
});

// The match is case-sensitive: "a.OGG" gives null, as does a path with no extension, and load_clip
// then refuses it.
const char* mime_of(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  if (ext == "ogg") return "audio/ogg; codecs=\"vorbis\"";
  if (ext == "mp3") return "audio/mpeg";
  if (ext == "wav") return "audio/wav; codecs=\"1\"";
  return nullptr;
}

}  // namespace

bool WebAudioBackend::available() { return sv_wa_init() != 0; }

WebAudioBackend::WebAudioBackend() { sv_wa_init(); }

WebAudioBackend::~WebAudioBackend() { sv_wa_close(); }

std::string WebAudioBackend::page_url(const std::string& path) {
  const std::size_t start = path.find_first_not_of('/');
  return start == std::string::npos ? std::string() : path.substr(start);
}

AudioBackend::ClipId WebAudioBackend::load_clip(const std::string& path) {
  if (sv_wa_init() == 0) return INVALID_ID;
  const char* mime = mime_of(path);
  std::error_code error;
  // The error_code overload keeps a failed file lookup from throwing; it just counts as no file.
  if (mime == nullptr || !std::filesystem::is_regular_file(path, error) || sv_wa_can_decode(mime) == 0) {
    return INVALID_ID;
  }
  // Clips and voices draw on one counter, so within a backend no id names both.
  const ClipId clip = next_id_++;
  sv_wa_load(clip, page_url(path).c_str());
  clips_.push_back(clip);
  return clip;
}

double WebAudioBackend::clip_length(ClipId clip) const { return clip == INVALID_ID ? 0.0 : sv_wa_length(clip); }

AudioBackend::VoiceId WebAudioBackend::play(ClipId clip, double from_seconds, bool loop, double gain) {
  if (std::find(clips_.begin(), clips_.end(), clip) == clips_.end()) return INVALID_ID;
  const VoiceId voice = next_id_++;
  return sv_wa_play(voice, clip, from_seconds, loop ? 1 : 0, gain) != 0 ? voice : INVALID_ID;
}

void WebAudioBackend::stop(VoiceId voice) { sv_wa_stop(voice); }
void WebAudioBackend::set_paused(VoiceId voice, bool paused) { sv_wa_pause(voice, paused ? 1 : 0); }
// A negative gain would turn the wave upside down rather than silence it, so it becomes 0.
void WebAudioBackend::set_gain(VoiceId voice, double gain) { sv_wa_gain(voice, std::max(0.0, gain)); }
double WebAudioBackend::position(VoiceId voice) const { return sv_wa_position(voice); }
bool WebAudioBackend::is_active(VoiceId voice) const { return sv_wa_active(voice) != 0; }

void WebAudioBackend::update(double, std::vector<VoiceId>& ended) {
  // Ids start at 1, so the -1 of an empty queue ends the loop.
  for (int id = sv_wa_take_ended(); id >= 0; id = sv_wa_take_ended()) ended.push_back(id);
}

}  // namespace sv
