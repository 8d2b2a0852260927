/*
 * Plays sounds in the browser: C++ holds only an id, while the player behind it lives in the
 * page's Module.svAudio.players table. Opening a sound starts an asynchronous fetch and decode and
 * returns at once; a play request made before the buffer is ready waits in pendingFrom.
 * install_unlock() has to run before the first open(), because it creates the table and the shared
 * audio context function. Destroying the WebSound halts its player and removes the entry.
 */
#include "engine/platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sv {

namespace {

EM_JS(void, sv_audio_install_unlock, (), {
  var A = Module.svAudio = Module.svAudio || {players: {}};
  A.context = function() {
    // One context serves all players, made on first use. Null means the browser has no Web Audio,
    // and sv_audio_open then marks the player failed.
    if (!A.ctx) {
      var C = window.AudioContext || window.webkitAudioContext;
      if (!C) return null;
      A.ctx = new C();
    }
    return A.ctx;
  };
  var unlock = function() {
    // Runs inside a user gesture, when browsers permit resume(), then removes itself from all
    // three events.
    var ctx = A.context();
    if (ctx && ctx.state !== 'running') ctx.resume().catch(function() {});
    ['pointerdown', 'keydown', 'touchend'].forEach(function(t) { window.removeEventListener(t, unlock, true); });
  };
  ['pointerdown', 'keydown', 'touchend'].forEach(function(t) { window.addEventListener(t, unlock, true); });
});

// Paths are relative to the page; the sounds are fetched beside it, not packed.
EM_JS(void, sv_audio_open, (int id, const char* joined), {
  var A = Module.svAudio;
  var p = A.players[id] = {buffer: null, source: null, gain: null, volume: 1, offset: 0, startedAt: 0,
                           playing: false, pendingFrom: -1, finished: false, failed: false};
  var candidates = UTF8ToString(joined).split('\n');
  var ctx = A.context();
  var tryNext = function(i) {
    if (!ctx || i >= candidates.length) {
      p.failed = true;
      console.warn('WARNING: WebAudio: no playable file among ' + candidates.join(', '));
      return;
    }
    fetch(candidates[i]).then(function(r) {
      // fetch() does not reject on an HTTP error such as 404; throwing here moves on to the next
      // candidate.
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function(bytes) {
      return new Promise(function(ok, bad) { ctx.decodeAudioData(bytes, ok, bad); });
    }).then(function(buffer) {
      p.buffer = buffer;
      p.path = candidates[i];
      // play() was called during loading, so its request is carried out now.
      if (p.pendingFrom >= 0) {
        var from = p.pendingFrom;
        p.pendingFrom = -1;
        A.start(p, from);
      }
    }).catch(function() { tryNext(i + 1); });
  };
  A.start = A.start || function(q, from) {
    // A buffer source can be started only once, so each start halts the old one and builds new
    // nodes.
    A.halt(q);
    var c = A.context();
    q.gain = c.createGain();
    q.gain.gain.value = q.volume;
    q.gain.connect(c.destination);
    q.source = c.createBufferSource();
    q.source.buffer = q.buffer;
    q.source.connect(q.gain);
    var src = q.source;
    src.onended = function() {
      // onended also fires after stop(). halt() clears q.source beforehand, so only a natural end
      // passes this test and sets `finished`.
      if (q.source === src && q.playing) {
        q.playing = false;
        q.finished = true;
        q.offset = 0;
      }
    };
    // Clamped to the sound: asking for 12 s of a 10 s buffer starts at 10 and ends at once.
    q.offset = Math.max(0, Math.min(from, q.buffer.duration));
    q.startedAt = c.currentTime;
    q.playing = true;
    src.start(0, q.offset);
  };
  A.halt = A.halt || function(q) {
    if (q.source) {
      var src = q.source;
      q.source = null;
      try { src.stop(); } catch (e) {}
      src.disconnect();
    }
    q.playing = false;
  };
  A.position = A.position || function(q) {
    if (!q.playing) return q.offset;
    // Started from 3 s at context time 20, the position at time 22.5 is 5.5 s.
    return q.offset + (A.context().currentTime - q.startedAt);
  };
  tryNext(0);
});

EM_JS(void, sv_audio_play, (int id, double from), {
  var A = Module.svAudio, p = A.players[id];
  if (!p || p.failed) return;
  p.finished = false;
  if (!p.buffer) {
    // A later request replaces an earlier one; -1 means none is waiting.
    p.pendingFrom = from;
    return;
  }
  A.start(p, from);
});

EM_JS(void, sv_audio_pause, (int id), {
  var A = Module.svAudio, p = A.players[id];
  if (!p) return;
  if (p.pendingFrom >= 0) {
    // Pausing while loading cancels the pending start but keeps its position.
    p.offset = p.pendingFrom;
    p.pendingFrom = -1;
  }
  if (p.playing) {
    // Read before halt(), which clears `playing` and would make position() return the old starting
    // offset.
    var at = A.position(p);
    A.halt(p);
    p.offset = at;
  }
});

EM_JS(void, sv_audio_stop, (int id), {
  var A = Module.svAudio, p = A.players[id];
  if (!p) return;
  p.pendingFrom = -1;
  A.halt(p);
  p.offset = 0;
});

// The value is also stored, so a later start gives its new gain node the same volume.
EM_JS(void, sv_audio_volume, (int id, double v), {
  var p = Module.svAudio.players[id];
  if (!p) return;
  p.volume = v;
  if (p.gain) p.gain.gain.value = v;
});

EM_JS(double, sv_audio_position, (int id), {
  var A = Module.svAudio, p = A.players[id];
  return p ? A.position(p) : 0;
});

// A sound waiting for its buffer counts as playing.
EM_JS(int, sv_audio_playing, (int id), {
  var p = Module.svAudio.players[id];
  return p && (p.playing || p.pendingFrom >= 0) ? 1 : 0;
});

EM_JS(int, sv_audio_take_finished, (int id), {
  var p = Module.svAudio.players[id];
  if (!p || !p.finished) return 0;
  p.finished = false;
  return 1;
});

EM_JS(void, sv_audio_close, (int id), {
  var A = Module.svAudio, p = A.players[id];
  if (!p) return;
  A.halt(p);
  delete A.players[id];
});

// One counter for every WebAudio: the page keeps all players in one table.
int g_next_sound_id = 1;

// Owns its table entry through the id, which the destructor gives up.
class WebAudioPlayer : public WebSound {
 public:
  explicit WebAudioPlayer(int id) : id_(id) {}
  ~WebAudioPlayer() override { sv_audio_close(id_); }
  void play(double from_seconds) override { sv_audio_play(id_, from_seconds); }
  void pause() override { sv_audio_pause(id_); }
  void stop() override { sv_audio_stop(id_); }
  void set_volume(double linear) override { sv_audio_volume(id_, linear); }
  double get_position() const override { return sv_audio_position(id_); }
  bool is_playing() const override { return sv_audio_playing(id_) != 0; }
  bool take_finished() override { return sv_audio_take_finished(id_) != 0; }

 private:
  int id_;
};

}  // namespace

void WebAudio::install_unlock() { sv_audio_install_unlock(); }

std::unique_ptr<WebSound> WebAudio::open(const std::vector<std::string>& candidates) {
  // The list crosses into JavaScript as one string split at newlines, so a path cannot contain
  // one.
  std::string joined;
  for (const std::string& c : candidates) {
    if (!joined.empty()) joined.push_back('\n');
    // Page-relative: the game may be served from any folder, so a resource root of "/" is dropped.
    joined += c.empty() || c[0] != '/' ? c : c.substr(1);
  }
  const int id = g_next_sound_id++;
  sv_audio_open(id, joined.c_str());
  return std::make_unique<WebAudioPlayer>(id);
}

std::vector<std::string> WebAudio::candidates(const std::string& base) {
  return {base + ".ogg", base + ".mp3", base + ".wav"};
}

// The page may open a sound of its own by newline-separated candidates (the browser tests do);
// it lives as long as the page. Returns the player's id in Module.svAudio.players.
extern "C" EMSCRIPTEN_KEEPALIVE int sv_web_sound_open(const char* joined) {
  static WebAudio page_audio;
  static std::vector<std::unique_ptr<WebSound>> page_sounds;
  std::vector<std::string> candidates;
  const std::string text = joined != nullptr ? joined : "";
  // "a\nb" gives "a" from 0 to 1 and "b" from 2 to 3, then start = 4 ends the loop. Empty text
  // yields a single empty candidate.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    candidates.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Read before open(), which takes this very value and increments the counter.
  const int id = g_next_sound_id;
  page_sounds.push_back(page_audio.open(candidates));
  return id;
}

}  // namespace sv
