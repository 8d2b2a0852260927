/*
 * Runs a desktop window through SDL2. open() settles on one of two presentation paths and
 * present() follows it: changed rectangles are either converted into the window's surface, or
 * uploaded to a streaming texture that a renderer draws over the whole window. Input flows the
 * other way, as poll_events() drains SDL's queue into PlatformEvents and scales pointer positions
 * to drawable pixels. The shared state sits in Impl; open() fills it and close() releases it in
 * reverse order of creation.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

namespace {

// A failure here is logged and leaves the window without the icon; open() carries on regardless.
void set_window_icon(SDL_Window* window, const std::string& path) {
  Image icon;
  if (!icon.load_png(path)) {
    log_warning(format("SDL: no window icon %s", path.c_str()));
    return;
  }
  // The surface only points at the pixels of `icon`, so `icon` has to outlive it. Rows are tightly
  // packed RGBA: a 32-pixel-wide icon has a pitch of 128 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.row(0), icon.width(), icon.height(), 32,
                                                            icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    log_warning(format("SDL: no window icon %s: %s", path.c_str(), SDL_GetError()));
    return;
  }
  SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

// The three range tests need Key to list A to Z, NUM_0 to NUM_9 and F1 to F12 without gaps, in
// SDL's order: SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
Key map_key(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::NUM_0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  // Left and right modifiers share one Key, as do the two Enter keys, so listeners cannot tell
  // them apart. UNKNOWN makes poll_events() drop the key.
  switch (k) {
    case SDLK_ESCAPE: return Key::ESCAPE;
    case SDLK_AC_BACK: return Key::BACK;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::ENTER;
    case SDLK_SPACE: return Key::SPACE;
    case SDLK_TAB: return Key::TAB;
    case SDLK_BACKSPACE: return Key::BACKSPACE;
    case SDLK_DELETE: return Key::DELETE;
    case SDLK_INSERT: return Key::INSERT;
    case SDLK_LEFT: return Key::LEFT;
    case SDLK_RIGHT: return Key::RIGHT;
    case SDLK_UP: return Key::UP;
    case SDLK_DOWN: return Key::DOWN;
    case SDLK_PAGEUP: return Key::PAGE_UP;
    case SDLK_PAGEDOWN: return Key::PAGE_DOWN;
    case SDLK_HOME: return Key::HOME;
    case SDLK_END: return Key::END;
    case SDLK_MINUS: return Key::MINUS;
    case SDLK_EQUALS: return Key::EQUAL;
    case SDLK_COMMA: return Key::COMMA;
    case SDLK_PERIOD: return Key::PERIOD;
    case SDLK_SLASH: return Key::SLASH;
    case SDLK_LEFTBRACKET: return Key::BRACKET_LEFT;
    case SDLK_RIGHTBRACKET: return Key::BRACKET_RIGHT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::CTRL;
    case SDLK_LALT:
    case SDLK_RALT: return Key::ALT;
    default: return Key::UNKNOWN;
  }
}

// NONE makes poll_events() drop the press, so extra side buttons produce no input.
MouseButton map_button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::LEFT;
    case SDL_BUTTON_RIGHT: return MouseButton::RIGHT;
    case SDL_BUTTON_MIDDLE: return MouseButton::MIDDLE;
    default: return MouseButton::NONE;
  }
}

// Window coordinates to drawable pixels (they differ on high-density screens).
Vec2 to_physical(SDL_Window* window, int x, int y) {
  // In a window 1280 units wide and 2560 pixels across, x = 100 becomes 200. The clamp to 1 below
  // avoids dividing by zero for a window that reports no size.
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetWindowSizeInPixels(window, &dw, &dh);
  return {static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(std::max(1, ww)),
          static_cast<float>(y) * static_cast<float>(dh) / static_cast<float>(std::max(1, wh))};
}

}  // namespace

// Keeping the SDL handles behind this pointer lets sdl_platform.h do without SDL.h.
struct SdlPlatform::Impl {
  SDL_Window* window = nullptr;
  // The window's own surface: only the changed rectangles are converted and sent to the screen.
  // Without one (no native framebuffer), a renderer and a streaming texture.
  bool use_surface = false;
  // Set at the first surface failure, so that one repeating on each frame is logged once.
  bool surface_warned = false;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The size the texture was created with; present() builds a new one when a frame differs.
  int texture_w = 0;
  int texture_h = 0;
  // The last mode accepted; get_window_mode() answers from it only while there is no window.
  WindowMode mode = WindowMode::WINDOWED;
  // Pairs SDL_Init with SDL_QuitSubSystem, so close() does not quit SDL after a failed start or a
  // second time.
  bool initialized = false;
  // Counter ticks per second. The 1.0 keeps the division in monotonic_seconds() defined until
  // open() stores the real rate.
  double frequency = 1.0;
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}

// Harmless after an explicit close(), which leaves nothing to release twice.
SdlPlatform::~SdlPlatform() { close(); }

// On failure, whatever was already created stays in Impl until close() or the destructor releases
// it.
bool SdlPlatform::open(const PlatformConfig& config) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log_error(format("SDL: could not start video: %s", SDL_GetError()));
    return false;
  }
  impl_->initialized = true;
  impl_->frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // Nearest sampling. SDL applies this hint when a texture is created, so it has to be set before
  // present() makes one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // A window surface backed by a GPU texture uploads and presents the whole window for every
  // change; the system's own framebuffer (X11 shared memory) sends just the changed rectangles.
  using Present = PlatformConfig::Present;
  // Has to precede SDL_GetWindowSurface(), which creates the framebuffer. TEXTURE leaves the
  // choice to SDL but still goes through the window surface.
  if (config.present != Present::TEXTURE) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // With ALLOW_HIGHDPI the drawable can hold more pixels than the size asked for here, which is
  // why to_physical() exists.
  impl_->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.window_width, config.window_height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (impl_->window == nullptr) {
    log_error(format("SDL: could not open a window: %s", SDL_GetError()));
    return false;
  }
  if (!config.icon_path.empty()) set_window_icon(impl_->window, config.icon_path);
  if (config.present != Present::RENDERER) {
    // SDL does not allow a window surface and a renderer on the same window, so success returns
    // before a renderer is made.
    if (SDL_GetWindowSurface(impl_->window) != nullptr) {
      impl_->use_surface = true;
      return true;
    }
    log_info(format("SDL: no window surface (%s), presenting through a renderer", SDL_GetError()));
  }
  // Index -1 takes the first driver that supports the flags; software rendering is tried only when
  // no accelerated renderer can be made.
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED);
  if (impl_->renderer == nullptr) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (impl_->renderer == nullptr) {
    log_error(format("SDL: could not create a renderer: %s", SDL_GetError()));
    return false;
  }
  return true;
}

// Each object goes before the one it depends on: texture, renderer, window. The window surface
// belongs to SDL and disappears with the window, so it is not freed here.
void SdlPlatform::close() {
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  impl_->texture = nullptr;
  impl_->renderer = nullptr;
  impl_->window = nullptr;
  if (impl_->initialized) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  impl_->initialized = false;
}

void SdlPlatform::set_window_mode(WindowMode mode) {
  if (impl_->window == nullptr) {
    impl_->mode = mode;
    return;
  }
  // FULLSCREEN covers the desktop at its current resolution, while EXCLUSIVE_FULLSCREEN may switch
  // the display's video mode. Zero returns to a normal window.
  Uint32 flags = mode == WindowMode::FULLSCREEN            ? SDL_WINDOW_FULLSCREEN_DESKTOP
                 : mode == WindowMode::EXCLUSIVE_FULLSCREEN ? SDL_WINDOW_FULLSCREEN
                                                            : 0;
  // A refused change leaves the stored mode as it was.
  if (SDL_SetWindowFullscreen(impl_->window, flags) != 0) {
    log_warning(format("SDL: could not change the window mode: %s", SDL_GetError()));
    return;
  }
  impl_->mode = mode;
}

WindowMode SdlPlatform::get_window_mode() const {
  if (impl_->window == nullptr) return impl_->mode;
  Uint32 flags = SDL_GetWindowFlags(impl_->window);
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so it is compared
  // against its full mask and tested first; the other order would report desktop fullscreen as
  // exclusive.
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return WindowMode::FULLSCREEN;
  if (flags & SDL_WINDOW_FULLSCREEN) return WindowMode::EXCLUSIVE_FULLSCREEN;
  return WindowMode::WINDOWED;
}

// Asks whichever path presents, so a frame of this size matches the surface or renderer output
// pixel for pixel. With neither window nor renderer the answer is 1280x720.
Vec2i SdlPlatform::get_window_size() const {
  int w = 1280, h = 720;
  if (impl_->use_surface && impl_->window != nullptr) {
    SDL_GetWindowSizeInPixels(impl_->window, &w, &h);
    return {w, h};
  }
  if (impl_->renderer != nullptr && SDL_GetRendererOutputSize(impl_->renderer, &w, &h) == 0) return {w, h};
  if (impl_->window != nullptr) SDL_GetWindowSize(impl_->window, &w, &h);
  return {w, h};
}

// Appends to `out` without clearing it. One SDL event gives no entry, one, or two for the wheel.
void SdlPlatform::poll_events(std::vector<PlatformEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Made afresh for each event with kind INPUT, so the key and pointer cases below fill in only
    // `input`.
    PlatformEvent pe;
    switch (e.type) {
      // Closing the last window raises SDL_WINDOWEVENT_CLOSE as well as SDL_QUIT, so one click can
      // yield two CLOSE_REQUESTED entries.
      case SDL_QUIT:
        pe.kind = PlatformEvent::Kind::CLOSE_REQUESTED;
        out.push_back(pe);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: pe.kind = PlatformEvent::Kind::CLOSE_REQUESTED; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: pe.kind = PlatformEvent::Kind::FOCUS_IN; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: pe.kind = PlatformEvent::Kind::FOCUS_OUT; break;
          // A resize by the user raises both events, so the receiver may see RESIZED twice for the
          // same size.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: pe.kind = PlatformEvent::Kind::RESIZED; break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN: pe.kind = PlatformEvent::Kind::EXPOSED; break;
          // Continues the while loop, past the push below; a break would send a blank INPUT event.
          default: continue;
        }
        out.push_back(pe);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        Key k = map_key(e.key.keysym.sym);
        if (k == Key::UNKNOWN) break;
        pe.input = InputEvent::key_event(k, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        out.push_back(pe);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        MouseButton b = map_button(e.button.button);
        if (b == MouseButton::NONE) break;
        pe.input = InputEvent::mouse_button_event(b, e.type == SDL_MOUSEBUTTONDOWN, {});
        pe.input.physical_position = to_physical(impl_->window, e.button.x, e.button.y);
        out.push_back(pe);
        break;
      }
      case SDL_MOUSEMOTION:
        pe.input = InputEvent::mouse_motion_event({});
        pe.input.physical_position = to_physical(impl_->window, e.motion.x, e.motion.y);
        out.push_back(pe);
        break;
      case SDL_MOUSEWHEEL: {
        // Purely horizontal scrolling has y = 0 and is dropped.
        if (e.wheel.y == 0) break;
        int mx = 0, my = 0;
        // The cursor is asked for its place in window coordinates, the units to_physical()
        // expects.
        SDL_GetMouseState(&mx, &my);
        Vec2 at = to_physical(impl_->window, mx, my);
        MouseButton b = e.wheel.y > 0 ? MouseButton::WHEEL_UP : MouseButton::WHEEL_DOWN;
        // A wheel has no held state, so each event becomes a press and a release at once. The
        // amount is not passed on: y = 3 sends the same pair as y = 1.
        for (bool pressed : {true, false}) {
          pe.input = InputEvent::mouse_button_event(b, pressed, {});
          pe.input.physical_position = at;
          out.push_back(pe);
        }
        break;
      }
      default:
        break;
    }
  }
}

namespace {

// Clips to `bounds` and drops what falls outside, which keeps the callers' pixel offsets inside
// the buffers. Within 100x100, {-10, 5, 30, 10} becomes {0, 5, 20, 10}.
std::vector<SDL_Rect> to_sdl_rects(const std::vector<Rect2i>& rects, const Rect2i& bounds) {
  std::vector<SDL_Rect> out;
  for (const Rect2i& r : rects) {
    const Rect2i c = r.intersection(bounds);
    if (!c.empty()) out.push_back({c.x, c.y, c.w, c.h});
  }
  return out;
}

}  // namespace

void SdlPlatform::present(const Image& frame, const std::vector<Rect2i>& changed) {
  if (frame.empty()) return;
  if (impl_->use_surface) {
    present_to_surface(frame, changed);
    return;
  }
  if (impl_->renderer == nullptr) return;
  bool whole = false;
  if (impl_->texture == nullptr || impl_->texture_w != frame.width() || impl_->texture_h != frame.height()) {
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                       frame.width(), frame.height());
    // The pointer stays null, so the next frame tries again.
    if (impl_->texture == nullptr) {
      log_warning(format("SDL: could not create the frame texture: %s", SDL_GetError()));
      return;
    }
    impl_->texture_w = frame.width();
    impl_->texture_h = frame.height();
    // A new texture has no defined content, so `changed` is not enough and the full frame is
    // uploaded.
    whole = true;
  }
  if (whole) {
    SDL_UpdateTexture(impl_->texture, nullptr, frame.data(), frame.width() * 4);
  } else {
    for (const SDL_Rect& r : to_sdl_rects(changed, {0, 0, frame.width(), frame.height()}))
      SDL_UpdateTexture(impl_->texture, &r, frame.row(r.y) + static_cast<std::size_t>(r.x) * 4, frame.width() * 4);
  }
  // The back buffer is undefined after a present, so the texture is redrawn in full each time,
  // even when `changed` is empty; only the upload is partial.
  SDL_RenderClear(impl_->renderer);
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
  SDL_RenderPresent(impl_->renderer);
}

void SdlPlatform::present_to_surface(const Image& frame, const std::vector<Rect2i>& changed) {
  // Fetched every time: a resize replaces the surface.
  SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
  if (surface == nullptr) {
    if (!impl_->surface_warned) log_warning(format("SDL: the window surface is gone: %s", SDL_GetError()));
    impl_->surface_warned = true;
    return;
  }
  // The overlap of both sizes, since pixels are copied without scaling: a 1280x720 frame on a
  // 1000x800 surface gives 1000x720.
  const Rect2i bounds = Rect2i{0, 0, frame.width(), frame.height()}.intersection({0, 0, surface->w, surface->h});
  // A frame of another size than the surface (a resize on its way) goes out whole.
  const bool whole = frame.width() != surface->w || frame.height() != surface->h;
  const std::vector<SDL_Rect> rects = to_sdl_rects(whole ? std::vector<Rect2i>{bounds} : changed, bounds);
  if (rects.empty()) return;
  // A failed lock skips this frame.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // The surface has the display's format, so source offsets use 4 bytes per pixel and target
  // offsets use this: at x = 10 a 16-bit surface starts 20 bytes in, the frame 40.
  const int bpp = surface->format->BytesPerPixel;
  for (const SDL_Rect& r : rects) {
    const uint8_t* src = frame.row(r.y) + static_cast<std::size_t>(r.x) * 4;
    uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + static_cast<std::size_t>(r.y) * surface->pitch +
                   static_cast<std::size_t>(r.x) * bpp;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGBA32, src, frame.width() * 4, surface->format->format, dst,
                      surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (SDL_UpdateWindowSurfaceRects(impl_->window, rects.data(), static_cast<int>(rects.size())) != 0 &&
      !impl_->surface_warned) {
    log_warning(format("SDL: could not update the window: %s", SDL_GetError()));
    impl_->surface_warned = true;
  }
}

void SdlPlatform::wait_for_events(double seconds) {
  // Rounds up so that a short wait does not turn into a busy loop: 0.0004 s becomes 1 ms, not 0.
  int ms = static_cast<int>(std::ceil(seconds * 1000.0));
  if (ms <= 0) return;
  // With a null event SDL leaves what arrived in the queue, for poll_events() to read.
  SDL_WaitEventTimeout(nullptr, ms);
}

// The counter's starting point is arbitrary; only differences between two readings mean anything.
double SdlPlatform::monotonic_seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / impl_->frequency;
}

bool SdlPlatform::ask(const std::string& title, const std::string& text, const std::string& yes, const std::string& no) {
  // The ids come back in `chosen`; 0, the `no` button, is the only one that makes ask() return
  // false. Escape picks it and Return picks `yes`.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
  };
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_WARNING;
  box.window = impl_ ? impl_->window : nullptr;
  box.title = title.c_str();
  box.message = text.c_str();
  box.numbuttons = 2;
  box.buttons = buttons;
  int chosen = -1;
  // No way to ask (no display, a dummy driver): nobody can answer, so the close goes on.
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return true;
  return chosen != 0;
}

// Needs no open() first: SDL allows this box before initialisation, and the null parent ties it to
// no window.
void SdlPlatform::show_notice(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

}  // namespace sv
