#include "game/lighting/city_window_lights.h"

#include "engine/core/rng.h"

namespace sv::lighting {

namespace {

// The facades' window cells: the near row's sunny windows and the dark ones, the far row's
// haze-lit ones (the painter's colours).
bool is_window_color(uint32_t rgba) {
  const uint32_t rgb = rgba & 0x00FFFFFFu;
  const uint8_t a = static_cast<uint8_t>(rgba >> 24);
  if (a == 0) return false;
  auto packed = [](uint32_t hex) {  // 0xRRGGBB to the image's R, G, B byte order
    return ((hex >> 16) & 0xFF) | (hex & 0xFF00) | ((hex & 0xFF) << 16);
  };
  return rgb == packed(0x9088b0) || rgb == packed(0xf3e2c4) || rgb == packed(0xe4f2f6);
}

const Color kWarm[3] = {Color{1.0f, 0.84f, 0.52f, 1.0f}, Color{1.0f, 0.74f, 0.42f, 1.0f},
                        Color{0.98f, 0.9f, 0.66f, 1.0f}};

}  // namespace

CityWindowLights::CityWindowLights() : CityWindowLights("CityWindowLights") {}

CityWindowLights::CityWindowLights(std::string name) : CanvasItem(std::move(name)) {
  set_z_as_relative(false);
  set_z_index(Z_INDEX);
  set_visible(false);
  set_process(false);
}

std::vector<CityWindowLights::Window> CityWindowLights::find_windows(const Image& img) {
  std::vector<Window> out;
  const int w = img.width(), h = img.height();
  auto win = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && is_window_color(img.get_pixel_rgba8(x, y)); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A cell is one or two window pixels in a row, with no window pixel above, below or beside:
      // the shade lines of the far facades are longer and are left out.
      if (!win(x, y) || win(x - 1, y)) continue;
      const int width = win(x + 1, y) ? 2 : 1;
      if (win(x + width, y)) continue;
      bool alone = true;
      for (int i = 0; i < width; ++i) alone = alone && !win(x + i, y - 1) && !win(x + i, y + 1);
      if (alone) out.push_back({x, y, width});
    }
  }
  return out;
}

void CityWindowLights::set_pictures(const Image& buildings, const Image& trees) {
  windows_ = find_windows(buildings);
  trees_ = trees;
  if (configured_) _pick();
  queue_redraw();
}

void CityWindowLights::configure(LightingMode mode, int64_t night_seed, bool after_midnight) {
  const bool lit_mode = mode == LightingMode::EVENING || mode == LightingMode::NIGHT;
  const bool same = configured_ && mode == mode_ && night_seed == night_seed_ && after_midnight == after_midnight_;
  mode_ = mode;
  night_seed_ = night_seed;
  after_midnight_ = after_midnight && mode == LightingMode::NIGHT;
  configured_ = true;
  set_visible(lit_mode);
  if (same) return;
  _pick();
  queue_redraw();
}

void CityWindowLights::_pick() {
  lit_.clear();
  if (mode_ != LightingMode::EVENING && mode_ != LightingMode::NIGHT) return;
  // One draw per window in window order, so the evening's set is part of the night's and the
  // windows still lit after midnight are part of both.
  Rng rng(static_cast<uint64_t>(night_seed_ & 2147483647LL));
  const int share = mode_ == LightingMode::EVENING ? EVENING_LIT_PERCENT : NIGHT_LIT_PERCENT;
  for (const Window& win : windows_) {
    const int roll = static_cast<int>(rng.randi_range(0, 99));
    const int keep = static_cast<int>(rng.randi_range(0, 99));
    if (roll >= share) continue;
    if (after_midnight_ && keep >= AFTER_MIDNIGHT_KEPT_PERCENT) continue;
    lit_.push_back(win);
  }
}

void CityWindowLights::_draw(DrawContext& context) {
  for (std::size_t i = 0; i < lit_.size(); ++i) {
    const Window& win = lit_[i];
    const Color& c = kWarm[(static_cast<std::size_t>(win.x) * 7 + static_cast<std::size_t>(win.y) * 3) % 3];
    for (int k = 0; k < win.width; ++k) {
      const int x = win.x + k;
      const bool behind_tree = !trees_.empty() && x < trees_.width() && win.y < trees_.height() &&
                               trees_.get_pixel(x, win.y).a > 0.0f;
      if (!behind_tree) context.draw_rect({x, win.y, 1, 1}, c);
    }
  }
}

}  // namespace sv::lighting
