#include "engine/platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/render/viewport_mapping.h"

namespace sv {

namespace {

WebPlatform* g_web = nullptr;

// The canvas takes the largest whole multiple of 160 × 90 that fits the page in device pixels
// and is centred by its container (a black letterbox). A page smaller than 160 device pixels
// falls back to a fractional CSS scale.
EM_JS(void, sv_web_layout, (int canvas_w, int canvas_h), {
  var canvas = Module['canvas'];
  if (!canvas) return;
  var dpr = window.devicePixelRatio || 1;
  var box = canvas.parentElement || document.body;
  var w = Math.max(1, box.clientWidth || window.innerWidth) * dpr;
  var h = Math.max(1, box.clientHeight || window.innerHeight) * dpr;
  var s = Math.max(1, Math.floor(Math.min(w / canvas_w, h / canvas_h)));
  if (canvas.width != canvas_w * s || canvas.height != canvas_h * s) {
    canvas.width = canvas_w * s;
    canvas.height = canvas_h * s;
  }
  var css = Math.min(canvas_w * s / dpr, w / dpr, (h / dpr) * canvas_w / canvas_h);
  canvas.style.width = css + 'px';
  canvas.style.height = (css * canvas_h / canvas_w) + 'px';
});

EM_JS(int, sv_web_canvas_width, (), { return Module['canvas'] ? Module['canvas'].width : 1280; });
EM_JS(int, sv_web_canvas_height, (), { return Module['canvas'] ? Module['canvas'].height : 720; });

// Puts the rectangles `rects` (x, y, w, h each, `count` of them) of the frame on the canvas; the
// rest of the canvas keeps the frame shown before. The image wraps the frame's memory (no copy),
// and is made again only when the frame or the memory moves.
EM_JS(void, sv_web_present, (const unsigned char* pixels, int w, int h, const int* rects, int count), {
  var canvas = Module['canvas'];
  if (!canvas) return;
  if (canvas.width != w || canvas.height != h) {
    canvas.width = w;
    canvas.height = h;
    count = 0;  // a resized canvas is blank: put the whole frame
  }
  // Desynchronized: a put reaches the screen without a paint and commit of the page on the main
  // thread (most of what a rain step cost the page).
  if (!Module.svContext) Module.svContext = canvas.getContext('2d', {alpha: false, desynchronized: true});
  var img = Module.svFrameImage;
  if (!img || Module.svFramePtr !== pixels || img.width !== w || img.height !== h ||
      img.data.buffer !== HEAPU8.buffer) {
    img = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
    Module.svFrameImage = img;
    Module.svFramePtr = pixels;
    count = 0;
  }
  if (count <= 0) {
    Module.svContext.putImageData(img, 0, 0);
    Module.svPutPixels = (Module.svPutPixels || 0) + w * h;
  } else {
    for (var i = 0; i < count; ++i) {
      var r = (rects >> 2) + 4 * i;
      Module.svContext.putImageData(img, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
      Module.svPutPixels = (Module.svPutPixels || 0) + HEAP32[r + 2] * HEAP32[r + 3];
    }
  }
  if (Module['onFirstFrame']) {
    var f = Module['onFirstFrame'];
    Module['onFirstFrame'] = null;
    f();
  }
});

// A request outside a user gesture is refused by the browser; then it waits for the next one.
EM_JS(void, sv_web_request_fullscreen, (), {
  var el = document.getElementById('game') || Module['canvas'];
  if (!el || !el.requestFullscreen || document.fullscreenElement) return;
  var retry = function() {
    ['pointerup', 'keyup', 'touchend'].forEach(function(t) { window.removeEventListener(t, retry, true); });
    el.requestFullscreen().catch(function() {});
  };
  el.requestFullscreen().catch(function() {
    ['pointerup', 'keyup', 'touchend'].forEach(function(t) { window.addEventListener(t, retry, true); });
  });
});

EM_JS(void, sv_web_exit_fullscreen, (), {
  if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function() {});
});

EM_JS(int, sv_web_is_fullscreen, (), { return document.fullscreenElement ? 1 : 0; });
// A coarse pointer or any touch point: the page is used with a finger.
EM_JS(int, sv_web_has_touch, (), {
  var coarse = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
  return coarse || (navigator.maxTouchPoints || 0) > 0 ? 1 : 0;
});

// Coalesces: one sync at a time, one more queued while it runs.
EM_JS(void, sv_web_sync_files, (), {
  if (typeof FS === 'undefined' || !FS.syncfs) return;
  if (Module.svSyncing) {
    Module.svSyncAgain = true;
    return;
  }
  Module.svSyncing = true;
  FS.syncfs(false, function(err) {
    Module.svSyncing = false;
    if (err) console.warn('WARNING: WebPlatform: could not store the data folder: ' + err);
    if (Module['onFilesStored']) Module['onFilesStored'](err);
    if (Module.svSyncAgain) {
      Module.svSyncAgain = false;
      _sv_web_sync_files_again();
    }
  });
});

Key map_code(const char* code) {
  std::string c(code);
  if (c.size() == 4 && c.rfind("Key", 0) == 0 && c[3] >= 'A' && c[3] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (c[3] - 'A'));
  if (c.size() == 6 && c.rfind("Digit", 0) == 0 && c[5] >= '0' && c[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::NUM_0) + (c[5] - '0'));
  if (c.size() >= 2 && c.size() <= 3 && c[0] == 'F' && c.find_first_not_of("0123456789", 1) == std::string::npos) {
    int n = std::stoi(c.substr(1));
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  static const struct {
    const char* code;
    Key key;
  } kNamed[] = {
      {"Escape", Key::ESCAPE},       {"BrowserBack", Key::BACK},   {"Enter", Key::ENTER},
      {"NumpadEnter", Key::ENTER},   {"Space", Key::SPACE},        {"Tab", Key::TAB},
      {"Backspace", Key::BACKSPACE}, {"Delete", Key::DELETE},      {"Insert", Key::INSERT},
      {"ArrowLeft", Key::LEFT},      {"ArrowRight", Key::RIGHT},   {"ArrowUp", Key::UP},
      {"ArrowDown", Key::DOWN},      {"PageUp", Key::PAGE_UP},     {"PageDown", Key::PAGE_DOWN},
      {"Home", Key::HOME},           {"End", Key::END},            {"Minus", Key::MINUS},
      {"Equal", Key::EQUAL},         {"Comma", Key::COMMA},        {"Period", Key::PERIOD},
      {"Slash", Key::SLASH},         {"BracketLeft", Key::BRACKET_LEFT}, {"BracketRight", Key::BRACKET_RIGHT},
      {"ShiftLeft", Key::SHIFT},     {"ShiftRight", Key::SHIFT},   {"ControlLeft", Key::CTRL},
      {"ControlRight", Key::CTRL},   {"AltLeft", Key::ALT},        {"AltRight", Key::ALT},
  };
  for (const auto& n : kNamed)
    if (c == n.code) return n.key;
  return Key::UNKNOWN;
}

// Page (client) coordinates to canvas pixels; a press may end outside the canvas.
EM_JS(double, sv_web_client_to_canvas, (double client, int vertical), {
  var canvas = Module['canvas'];
  if (!canvas) return client;
  var r = canvas.getBoundingClientRect();
  if (vertical) return (client - r.top) * canvas.height / Math.max(1, r.height);
  return (client - r.left) * canvas.width / Math.max(1, r.width);
});

Vec2 to_physical(double client_x, double client_y) {
  return {static_cast<float>(sv_web_client_to_canvas(client_x, 0)),
          static_cast<float>(sv_web_client_to_canvas(client_y, 1))};
}

void push_pointer(InputEvent in, double x, double y) {
  if (g_web == nullptr) return;
  in.physical_position = to_physical(x, y);
  PlatformEvent pe;
  pe.kind = PlatformEvent::Kind::INPUT;
  pe.input = in;
  g_web->push(pe);
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
  Key k = map_code(e->code);
  if (k == Key::UNKNOWN || g_web == nullptr) return EM_FALSE;
  PlatformEvent pe;
  pe.input = InputEvent::key_event(k, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0);
  g_web->push(pe);
  // The game's own keys stay with the game (F11 is its full screen toggle, Tab its focus).
  return k == Key::F11 || k == Key::TAB || k == Key::SPACE || k == Key::BACKSPACE ||
         (k >= Key::LEFT && k <= Key::END);
}

MouseButton map_button(unsigned short b) {
  switch (b) {
    case 0: return MouseButton::LEFT;
    case 1: return MouseButton::MIDDLE;
    case 2: return MouseButton::RIGHT;
    default: return MouseButton::NONE;
  }
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    push_pointer(InputEvent::mouse_motion_event({}), e->clientX, e->clientY);
    return EM_FALSE;
  }
  MouseButton b = map_button(e->button);
  if (b == MouseButton::NONE) return EM_FALSE;
  push_pointer(InputEvent::mouse_button_event(b, type == EMSCRIPTEN_EVENT_MOUSEDOWN, {}), e->clientX, e->clientY);
  return EM_TRUE;
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void*) {
  if (e->deltaY == 0) return EM_FALSE;
  MouseButton b = e->deltaY < 0 ? MouseButton::WHEEL_UP : MouseButton::WHEEL_DOWN;
  for (bool pressed : {true, false})
    push_pointer(InputEvent::mouse_button_event(b, pressed, {}), e->mouse.clientX, e->mouse.clientY);
  return EM_TRUE;
}

// The first finger is the left button; returning true keeps the browser from adding its own
// emulated mouse events (a tap would otherwise click twice).
EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void*) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    push_pointer(InputEvent::mouse_motion_event({}), t.clientX, t.clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      push_pointer(InputEvent::mouse_button_event(MouseButton::LEFT, true, {}), t.clientX, t.clientY);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      push_pointer(InputEvent::mouse_button_event(MouseButton::LEFT, false, {}), t.clientX, t.clientY);
    }
    break;
  }
  return EM_TRUE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (g_web) g_web->set_page_visible(!e->hidden);
  return EM_FALSE;
}

EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void*) {
  if (g_web) g_web->set_window_focused(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

EM_BOOL on_resize(int, const EmscriptenUiEvent*, void*) {
  sv_web_layout(CANVAS_WIDTH, CANVAS_HEIGHT);
  if (g_web) {
    PlatformEvent pe;
    pe.kind = PlatformEvent::Kind::RESIZED;
    g_web->push(pe);
  }
  return EM_FALSE;
}

EM_BOOL on_fullscreen(int, const EmscriptenFullscreenChangeEvent*, void*) {
  on_resize(0, nullptr, nullptr);
  return EM_FALSE;
}

const char* on_before_unload(int, const void*, void*) {
  if (g_web) g_web->page_hidden_for_good();
  return nullptr;  // no "leave this page?" question
}

}  // namespace

}  // namespace sv

extern "C" EMSCRIPTEN_KEEPALIVE void sv_web_sync_files_again() { sv::sv_web_sync_files(); }

namespace sv {

WebPlatform::WebPlatform() = default;

WebPlatform::~WebPlatform() { close(); }

bool WebPlatform::open(const PlatformConfig& config) {
  (void)config;
  g_web = this;
  const char* canvas = "#canvas";
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, on_key);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, on_key);
  emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, on_mouse);
  // Releases and moves anywhere on the page, so a drag that leaves the canvas still ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, on_mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, on_mouse);
  emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, on_wheel);
  emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, on_touch);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, on_touch);
  emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, on_touch);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, on_touch);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on_visibility);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, on_focus);
  emscripten_set_focus_callback(win, nullptr, EM_TRUE, on_focus);
  emscripten_set_resize_callback(win, nullptr, EM_TRUE, on_resize);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, on_fullscreen);
  emscripten_set_beforeunload_callback(nullptr, on_before_unload);
  sv_web_layout(CANVAS_WIDTH, CANVAS_HEIGHT);
  EmscriptenVisibilityChangeEvent vis;
  if (emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS) visible_ = !vis.hidden;
  reported_focus_ = visible_ && focused_;
  page_.after_delivery = [this] {
    if (wake) wake();
  };
  return true;
}

void WebPlatform::close() {
  if (g_web != this) return;
  g_web = nullptr;
}

void WebPlatform::store_files() { sv_web_sync_files(); }

void WebPlatform::set_window_mode(WindowMode mode) {
  if (mode == WindowMode::WINDOWED) {
    sv_web_exit_fullscreen();
  } else {
    sv_web_request_fullscreen();
  }
}

WindowMode WebPlatform::get_window_mode() const {
  return sv_web_is_fullscreen() ? WindowMode::FULLSCREEN : WindowMode::WINDOWED;
}

bool WebPlatform::has_touch_screen() const { return sv_web_has_touch() != 0; }

Vec2i WebPlatform::get_window_size() const { return {sv_web_canvas_width(), sv_web_canvas_height()}; }

void WebPlatform::poll_events(std::vector<PlatformEvent>& out) {
  for (PlatformEvent& e : events_) out.push_back(std::move(e));
  events_.clear();
}

// Only the changed rectangles go to the page (the first frame, and any after a resize, whole).
void WebPlatform::present(const Image& frame, const std::vector<Rect2i>& changed) {
  if (frame.empty()) return;
  std::vector<int> rects;
  rects.reserve(changed.size() * 4);
  for (const Rect2i& r : changed) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, frame.width()), y1 = std::min(r.y + r.h, frame.height());
    if (x1 <= x0 || y1 <= y0) continue;
    rects.insert(rects.end(), {x0, y0, x1 - x0, y1 - y0});
  }
  if (rects.empty() && !changed.empty()) return;
  sv_web_present(frame.data(), frame.width(), frame.height(), rects.data(), static_cast<int>(rects.size() / 4));
}

double WebPlatform::monotonic_seconds() const { return emscripten_get_now() / 1000.0; }

void WebPlatform::set_page_visible(bool visible) {
  visible_ = visible;
  _update_focus();
}

void WebPlatform::set_window_focused(bool focused) {
  focused_ = focused;
  _update_focus();
}

// A hidden tab and a blurred window are one lost focus: the game hears of it once.
void WebPlatform::_update_focus() {
  const bool now = visible_ && focused_;
  if (now == reported_focus_) return;
  reported_focus_ = now;
  PlatformEvent pe;
  pe.kind = now ? PlatformEvent::Kind::FOCUS_IN : PlatformEvent::Kind::FOCUS_OUT;
  push(pe);
  // A tab being hidden may never run another frame: deliver it now.
  if (!now && deliver_events_now) deliver_events_now();
}

void WebPlatform::page_hidden_for_good() {
  PlatformEvent pe;
  pe.kind = PlatformEvent::Kind::CLOSE_REQUESTED;
  push(pe);
  if (deliver_events_now) deliver_events_now();
}

}  // namespace sv
