#include "engine/render/compositor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/texture.h"

namespace sv {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;  // bytes 00 00 00 FF (little endian)

// ---- the draw list: what each canvas item and layer draws, in order -----------------------------

struct Entry {
  CanvasItem* item;
  int z;
  Vec2i position;
  Color modulate;
};

struct ChainState {
  Vec2 position;
  Color modulate = Color::white();
  int z = 0;
};

void collect_items(Node* node, const ChainState& state, std::vector<Entry>& out) {
  for (const auto& child_ptr : node->children()) {
    Node* child = child_ptr.get();
    if (child->as_canvas_layer() != nullptr) continue;  // its subtree is drawn with the layer
    if (auto* item = child->as_canvas_item()) {
      if (!item->is_visible()) continue;
      ChainState next;
      next.position = state.position + item->get_position();
      next.modulate = state.modulate * item->get_modulate();
      next.z = item->is_z_relative() ? state.z + item->get_z_index() : item->get_z_index();
      out.push_back({item, next.z, next.position.floor_to_int(), next.modulate * item->get_self_modulate()});
      collect_items(item, next, out);
    } else {
      collect_items(child, state, out);
    }
  }
}

// Layers nested anywhere (also inside other layers' subtrees, which draw on their own).
void collect_nested_layers(Node* node, std::vector<CanvasLayer*>& layers) {
  for (const auto& c : node->children()) {
    if (auto* layer = c->as_canvas_layer()) layers.push_back(layer);
    collect_nested_layers(c.get(), layers);
  }
}

// ---- pixels: blending, rectangles, textures -----------------------------------------------------

// Modulate as 8.8 fixed-point factors (256 = 1).
struct Mod {
  unsigned r, g, b, a;
  bool identity;
  explicit Mod(const Color& c) {
    auto f = [](float v) { return static_cast<unsigned>(std::lround(std::max(0.0f, v) * 256.0f)); };
    r = f(c.r);
    g = f(c.g);
    b = f(c.b);
    a = std::min(256u, f(c.a));
    identity = r == 256 && g == 256 && b == 256 && a == 256;
  }
};

inline unsigned mul8(unsigned v, unsigned m) { return std::min(255u, (v * m + 128) >> 8); }
inline unsigned div255(unsigned x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Source over an opaque destination pixel.
inline void blend_opaque(uint8_t* d, unsigned r, unsigned g, unsigned b, unsigned a) {
  if (a == 0) return;
  if (a >= 255) {
    d[0] = static_cast<uint8_t>(r);
    d[1] = static_cast<uint8_t>(g);
    d[2] = static_cast<uint8_t>(b);
    d[3] = 255;
    return;
  }
  unsigned ia = 255 - a;
  d[0] = static_cast<uint8_t>(div255(r * a + d[0] * ia));
  d[1] = static_cast<uint8_t>(div255(g * a + d[1] * ia));
  d[2] = static_cast<uint8_t>(div255(b * a + d[2] * ia));
  d[3] = 255;
}

inline void blend_texel(uint8_t* d, const uint8_t* s, const Mod& m) {
  if (m.identity) {
    blend_opaque(d, s[0], s[1], s[2], s[3]);
  } else {
    blend_opaque(d, mul8(s[0], m.r), mul8(s[1], m.g), mul8(s[2], m.b), mul8(s[3], m.a));
  }
}

void fill_rect(Image& dst, Rect2i rect, const Rect2i& clip, const Color& color) {
  Rect2i r = rect.intersection(clip);
  if (r.empty()) return;
  Color c = color.clamped();
  unsigned cr = c.r8(), cg = c.g8(), cb = c.b8(), ca = c.a8();
  if (ca == 0) return;
  if (ca == 255) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(cr), static_cast<uint8_t>(cg), static_cast<uint8_t>(cb), 255};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    for (int y = r.y; y < r.end_y(); ++y) std::fill_n(reinterpret_cast<uint32_t*>(dst.row(y)) + r.x, r.w, v);
    return;
  }
  for (int y = r.y; y < r.end_y(); ++y) {
    uint8_t* p = dst.row(y) + r.x * 4;
    for (int x = 0; x < r.w; ++x) blend_opaque(p + x * 4, cr, cg, cb, ca);
  }
}

// A texture region at `at`, every texel a scale × scale block, clipped to `clip`.
void draw_texture(Image& dst, const Texture& tex, Rect2i src, Vec2i at, int scale, const Color& modulate, bool flip,
                  const Rect2i& clip) {
  src = src.intersection({0, 0, tex.width(), tex.height()});
  if (src.empty()) return;
  // Most draws miss a small clip: leave before the per-draw setup.
  if (Rect2i{at.x, at.y, src.w * scale, src.h * scale}.intersection(clip).empty()) return;
  Mod m(modulate);
  if (m.a == 0) return;
  const Image& img = tex.image();
  // Only the texture rows that land inside the clip.
  auto floor_div = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  const int sy_begin = src.y + std::max(0, floor_div(clip.y - at.y, scale));
  const int sy_end = std::min(src.end_y(), src.y + floor_div(clip.end_y() - at.y + scale - 1, scale));
  for (int sy = sy_begin; sy < sy_end; ++sy) {
    int dy0 = at.y + (sy - src.y) * scale;
    int row_begin = std::max(dy0, clip.y), row_end = std::min(dy0 + scale, clip.end_y());
    if (row_begin >= row_end) continue;
    const uint8_t* srow = img.row(sy);
    for (const Texture::Span& span : tex.row_spans(sy)) {
      int x0 = std::max<int>(span.x0, src.x), x1 = std::min<int>(span.x1, src.end_x());
      if (x0 >= x1) continue;
      if (scale == 1 && !flip) {
        int dx0 = at.x + (x0 - src.x);
        int cx0 = std::max(dx0, clip.x), cx1 = std::min(dx0 + (x1 - x0), clip.end_x());
        if (cx0 >= cx1) continue;
        const uint8_t* sp = srow + (x0 + (cx0 - dx0)) * 4;
        uint8_t* dp = dst.row(row_begin) + cx0 * 4;
        if (span.opaque && m.identity) {
          std::memcpy(dp, sp, static_cast<std::size_t>(cx1 - cx0) * 4);
        } else {
          for (int i = 0; i < cx1 - cx0; ++i) blend_texel(dp + i * 4, sp + i * 4, m);
        }
        continue;
      }
      for (int sx = x0; sx < x1; ++sx) {
        int local = flip ? (src.end_x() - 1 - sx) : (sx - src.x);
        int dx0 = at.x + local * scale;
        int cx0 = std::max(dx0, clip.x), cx1 = std::min(dx0 + scale, clip.end_x());
        if (cx0 >= cx1) continue;
        const uint8_t* sp = srow + sx * 4;
        uint8_t texel[4] = {sp[0], sp[1], sp[2], sp[3]};
        if (!m.identity) {
          texel[0] = static_cast<uint8_t>(mul8(sp[0], m.r));
          texel[1] = static_cast<uint8_t>(mul8(sp[1], m.g));
          texel[2] = static_cast<uint8_t>(mul8(sp[2], m.b));
          texel[3] = static_cast<uint8_t>(mul8(sp[3], m.a));
        }
        if (texel[3] == 0) continue;
        if (texel[3] == 255) {
          // An opaque block: plain stores.
          uint32_t v;
          std::memcpy(&v, texel, 4);
          for (int dy = row_begin; dy < row_end; ++dy)
            std::fill_n(reinterpret_cast<uint32_t*>(dst.row(dy)) + cx0, cx1 - cx0, v);
          continue;
        }
        for (int dy = row_begin; dy < row_end; ++dy) {
          uint8_t* dp = dst.row(dy);
          for (int dx = cx0; dx < cx1; ++dx) blend_opaque(dp + dx * 4, texel[0], texel[1], texel[2], texel[3]);
        }
      }
    }
  }
}

// Replays one draw of an item at `position` (canvas pixels) with the item's `modulate`. `scale`
// and `origin` place canvas coordinates in `dst`.
void draw_command(Image& dst, const DrawCommand& cmd, Vec2i position, const Color& modulate, int scale, Vec2i origin,
                  const Rect2i& clip) {
  Color mod = cmd.color * modulate;
  Vec2i at{position.x + cmd.position.x, position.y + cmd.position.y};
  switch (cmd.kind) {
    case DrawCommand::Kind::RECT: {
      Rect2i r{origin.x + (position.x + cmd.rect.x) * scale, origin.y + (position.y + cmd.rect.y) * scale,
               cmd.rect.w * scale, cmd.rect.h * scale};
      fill_rect(dst, r, clip, mod);
      break;
    }
    case DrawCommand::Kind::TEXTURE:
      draw_texture(dst, *cmd.texture, cmd.rect, {origin.x + at.x * scale, origin.y + at.y * scale}, scale, mod,
                   cmd.flip_h, clip);
      break;
    case DrawCommand::Kind::TEXTURE_PHYSICAL:
      draw_texture(dst, *cmd.texture, cmd.rect, {origin.x + at.x * scale, origin.y + at.y * scale}, 1, mod, false,
                   clip);
      break;
  }
}

// Replays one item's commands.
void draw_item(Image& dst, const Entry& e, int scale, Vec2i origin, const Rect2i& clip) {
  for (const DrawCommand& cmd : e.item->_commands_for(scale)) draw_command(dst, cmd, e.position, e.modulate, scale, origin, clip);
}

void sort_entries(std::vector<Entry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
}

void fill_opaque_black(Image& img, const Rect2i& rect) {
  Rect2i r = rect.intersection({0, 0, img.width(), img.height()});
  for (int y = r.y; y < r.end_y(); ++y) {
    uint32_t* p = reinterpret_cast<uint32_t*>(img.row(y)) + r.x;
    std::fill(p, p + r.w, kOpaqueBlack);
  }
}

// ---- the frame: the canvas enlarged, the interface layers over it -------------------------------

Rect2i canvas_rect_of(const ViewportMapping& m) {
  return Rect2i{m.offset_x, m.offset_y, CANVAS_WIDTH * m.scale, CANVAS_HEIGHT * m.scale}.intersection(
      {0, 0, m.physical_width, m.physical_height});
}

// Whole-pixel enlargement of the canvas into `region` (physical, inside the canvas picture):
// widen each canvas row once, then copy it down.
void enlarge(const Image& canvas, const ViewportMapping& m, const Rect2i& region, Image& frame) {
  if (region.empty()) return;
  const int S = m.scale;
  const int first_cx = (region.x - m.offset_x) / S;
  const int last_cx = (region.end_x() - 1 - m.offset_x) / S;
  const int first_cy = (region.y - m.offset_y) / S;
  const int last_cy = (region.end_y() - 1 - m.offset_y) / S;
  const std::size_t row_bytes = static_cast<std::size_t>(region.w) * 4;
  for (int cy = first_cy; cy <= last_cy; ++cy) {
    int y0 = std::max(m.offset_y + cy * S, region.y);
    int y1 = std::min(m.offset_y + (cy + 1) * S, region.end_y());
    if (y0 >= y1) continue;
    const uint32_t* src = reinterpret_cast<const uint32_t*>(canvas.row(cy));
    uint32_t* out = reinterpret_cast<uint32_t*>(frame.row(y0)) + region.x;
    uint32_t* p = out;
    for (int cx = first_cx; cx <= last_cx; ++cx) {
      int x0 = std::max(m.offset_x + cx * S, region.x);
      int x1 = std::min(m.offset_x + (cx + 1) * S, region.end_x());
      uint32_t v = src[cx];
      for (int x = x0; x < x1; ++x) *p++ = v;
    }
    for (int y = y0 + 1; y < y1; ++y)
      std::memcpy(reinterpret_cast<uint8_t*>(frame.row(y)) + region.x * 4, out, row_bytes);
  }
}

// Every item on a CanvasLayer, in drawing order (layer index, tree order, then z inside a layer).
std::vector<Entry> collect_layer_entries(Node* root) {
  std::vector<Entry> all;
  if (root == nullptr) return all;
  std::vector<CanvasLayer*> layers;
  collect_nested_layers(root, layers);
  std::stable_sort(layers.begin(), layers.end(),
                   [](const CanvasLayer* a, const CanvasLayer* b) { return a->get_layer() < b->get_layer(); });
  for (CanvasLayer* layer : layers) {
    if (!layer->is_visible()) continue;
    std::vector<Entry> entries;
    collect_items(layer, ChainState{}, entries);
    sort_entries(entries);
    all.insert(all.end(), entries.begin(), entries.end());
  }
  return all;
}

void draw_layer_entries(Image& frame, const std::vector<Entry>& entries, const ViewportMapping& m, const Rect2i& clip) {
  const Vec2i origin{m.offset_x, m.offset_y};
  for (const Entry& e : entries) draw_item(frame, e, m.scale, origin, clip);
}

// The whole frame from a composed canvas.
void compose_whole(const Image& canvas, const std::vector<Entry>& layer_entries, const ViewportMapping& m,
                   Image& frame) {
  const int W = m.physical_width, H = m.physical_height;
  if (frame.width() != W || frame.height() != H) frame = Image(W, H);
  const Rect2i canvas_rect = canvas_rect_of(m);
  if (canvas_rect.empty()) {
    fill_opaque_black(frame, {0, 0, W, H});
    return;
  }
  // Letterbox bars.
  fill_opaque_black(frame, {0, 0, W, canvas_rect.y});
  fill_opaque_black(frame, {0, canvas_rect.end_y(), W, H - canvas_rect.end_y()});
  fill_opaque_black(frame, {0, canvas_rect.y, canvas_rect.x, canvas_rect.h});
  fill_opaque_black(frame, {canvas_rect.end_x(), canvas_rect.y, W - canvas_rect.end_x(), canvas_rect.h});
  enlarge(canvas, m, canvas_rect, frame);
  draw_layer_entries(frame, layer_entries, m, canvas_rect);
}

// ---- what changed: bands and dirty rectangles ---------------------------------------------------

// Bands of changed canvas rows, each as wide as its changes. A short run of unchanged rows
// stays inside a band: enlarging a few rows again costs less than another rectangle.
std::vector<Rect2i> changed_bands(const Image& before, const Image& after) {
  constexpr int kJoinGap = 2;
  constexpr std::size_t kMaxBands = 8;
  std::vector<Rect2i> bands;
  int band_y = -1, band_last = -1, band_x0 = 0, band_x1 = 0;
  auto close_band = [&] {
    if (band_y >= 0) bands.push_back({band_x0, band_y, band_x1 - band_x0, band_last + 1 - band_y});
    band_y = -1;
  };
  for (int y = 0; y < CANVAS_HEIGHT; ++y) {
    const uint32_t* a = reinterpret_cast<const uint32_t*>(before.row(y));
    const uint32_t* b = reinterpret_cast<const uint32_t*>(after.row(y));
    int x0 = 0;
    while (x0 < CANVAS_WIDTH && a[x0] == b[x0]) ++x0;
    if (x0 == CANVAS_WIDTH) continue;
    int x1 = CANVAS_WIDTH;
    while (a[x1 - 1] == b[x1 - 1]) --x1;
    if (band_y >= 0 && y - band_last > kJoinGap + 1) close_band();
    if (band_y < 0) {
      band_y = y;
      band_x0 = x0;
      band_x1 = x1;
    } else {
      band_x0 = std::min(band_x0, x0);
      band_x1 = std::max(band_x1, x1);
    }
    band_last = y;
  }
  close_band();
  if (bands.size() > kMaxBands) {
    Rect2i all = bands.front();
    for (const Rect2i& r : bands) all = all.merge(r);
    bands.assign(1, all);
  }
  return bands;
}

void record_layer_draws(const std::vector<Entry>& entries, int scale, std::vector<Compositor::LayerDraw>& out) {
  out.clear();
  for (const Entry& e : entries)
    for (const DrawCommand& cmd : e.item->_commands_for(scale)) out.push_back({e.item, e.position, e.modulate, cmd});
}

// The canvas pixels one canvas draw can touch (unclipped).
Rect2i canvas_bounds_of(const Compositor::LayerDraw& d) {
  const DrawCommand& c = d.command;
  if (c.kind == DrawCommand::Kind::RECT) return {d.position.x + c.rect.x, d.position.y + c.rect.y, c.rect.w, c.rect.h};
  if (c.texture == nullptr) return {};
  // Only the texture's visible part: a picture as large as the canvas (the cat's frames) mostly
  // draws nothing.
  const Rect2i src = c.rect.intersection({0, 0, c.texture->width(), c.texture->height()});
  const Rect2i seen = src.intersection(c.texture->visible_rect());
  if (seen.empty()) return {};
  const int left = c.flip_h ? src.end_x() - seen.end_x() : seen.x - src.x;
  return {d.position.x + c.position.x + left, d.position.y + c.position.y + (seen.y - src.y), seen.w, seen.h};
}

// Joins rectangles while one around a pair costs less than the two: `per_rect` is what one more
// rectangle costs, in pixels (each walks every item again, and the page puts each on its own).
// The best pair first (an overlapping pair before any other, then the largest saving, then the
// first in order); each pair's worth is kept, and only the joined rectangle's pairs are worked out
// again after a join.
std::vector<Rect2i> merge_by_cost(std::vector<Rect2i> rects, long per_rect) {
  const std::size_t n = rects.size();
  if (n < 2) return rects;
  auto area = [](const Rect2i& r) { return static_cast<long>(r.w) * r.h; };
  // What joining a pair is worth: LONG_MAX when they overlap (the overlap would be drawn twice),
  // the pixels saved when that is 0 or more, -1 for a pair not to join.
  auto worth = [&](const Rect2i& a, const Rect2i& b) -> long {
    if (!a.intersection(b).empty()) return LONG_MAX;
    const long saving = area(a) + area(b) + per_rect - area(a.merge(b));
    return saving >= 0 ? saving : -1;
  };
  std::vector<long> pair(n * n, -1);  // [i * n + j] for i < j
  std::vector<bool> alive(n, true);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) pair[i * n + j] = worth(rects[i], rects[j]);
  for (;;) {
    long best = -1;
    std::size_t bi = 0, bj = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!alive[i]) continue;
      for (std::size_t j = i + 1; j < n; ++j)
        if (alive[j] && pair[i * n + j] > best) {
          best = pair[i * n + j];
          bi = i;
          bj = j;
        }
    }
    if (best < 0) break;
    rects[bi] = rects[bi].merge(rects[bj]);
    alive[bj] = false;
    for (std::size_t k = 0; k < n; ++k) {
      if (!alive[k] || k == bi) continue;
      pair[std::min(k, bi) * n + std::max(k, bi)] = k < bi ? worth(rects[k], rects[bi]) : worth(rects[bi], rects[k]);
    }
  }
  std::vector<Rect2i> out;
  for (std::size_t i = 0; i < n; ++i)
    if (alive[i]) out.push_back(rects[i]);
  return out;
}

// Past this many rectangles before joining, one around them all: the pairwise join would cost
// more than it saves.
constexpr std::size_t kMaxFineRects = 64;

Rect2i bounds_of(const std::vector<Rect2i>& rects) {
  Rect2i all;
  for (const Rect2i& r : rects) all = all.merge(r);
  return all;
}

// Rectangles around the canvas pixels where `marked(x, y)`: runs of marked pixels in each row
// (short gaps joined), runs that touch from row to row stacked, then joined while that is cheaper.
// Empty with `overflow` set past kMaxFineRects (then the caller takes something coarser). Only
// `area` is looked at: nothing outside it is marked.
template <class Marked>
std::vector<Rect2i> rects_around(Marked marked, const Rect2i& area, long per_rect, bool& overflow) {
  constexpr int kJoinGap = 2;
  overflow = false;
  std::vector<Rect2i> rects;
  std::vector<std::size_t> open;  // rectangles that reach the row before
  std::vector<std::size_t> next_open;
  const int end_x = area.end_x();
  for (int y = area.y; y < area.end_y(); ++y) {
    next_open.clear();
    int x = area.x;
    while (x < end_x) {
      while (x < end_x && !marked(x, y)) ++x;
      if (x == end_x) break;
      const int x0 = x;
      int x1 = x + 1;  // one past the last marked pixel of the run
      for (int k = x1; k < end_x && k <= x1 + kJoinGap; ++k)
        if (marked(k, y)) x1 = k + 1;
      x = x1;
      const Rect2i run{x0, y, x1 - x0, 1};
      std::size_t into = rects.size();
      for (std::size_t i : open) {
        const Rect2i& r = rects[i];
        if (r.x < run.end_x() && run.x < r.end_x()) {
          into = i;
          break;
        }
      }
      if (into == rects.size()) {
        if (rects.size() == kMaxFineRects) {
          overflow = true;
          return {};
        }
        rects.push_back(run);
      } else {
        rects[into] = rects[into].merge(run);
      }
      if (std::find(next_open.begin(), next_open.end(), into) == next_open.end()) next_open.push_back(into);
    }
    std::swap(open, next_open);
  }
  return merge_by_cost(std::move(rects), per_rect);
}

// What one more rectangle costs, in canvas pixels: on the canvas a walk over every item, on the
// frame one more enlargement and one more put on the page.
constexpr long kCanvasPerRect = 32;
constexpr long kFramePerRect = 24;

// The changed canvas pixels as rectangles; many scattered changes as bands of whole rows. The
// images differ only inside `area`.
std::vector<Rect2i> changed_rects(const Image& before, const Image& after, const Rect2i& area) {
  bool overflow = false;
  std::vector<Rect2i> rects = rects_around(
      [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(before.row(y))[x] != reinterpret_cast<const uint32_t*>(after.row(y))[x];
      },
      area, kFramePerRect, overflow);
  return overflow ? changed_bands(before, after) : rects;
}

// The canvas to compose again, from the bounds of the draws that changed.
std::vector<Rect2i> canvas_clips(const std::vector<Rect2i>& dirty) {
  if (dirty.empty()) return {};
  std::vector<uint8_t> mask(static_cast<std::size_t>(CANVAS_WIDTH) * CANVAS_HEIGHT, 0);
  for (const Rect2i& r : dirty)
    for (int y = r.y; y < r.end_y(); ++y)
      std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(y * CANVAS_WIDTH + r.x), r.w, uint8_t{1});
  bool overflow = false;
  std::vector<Rect2i> rects =
      rects_around([&](int x, int y) { return mask[static_cast<std::size_t>(y * CANVAS_WIDTH + x)] != 0; },
                   bounds_of(dirty), kCanvasPerRect, overflow);
  if (overflow) rects.assign(1, bounds_of(dirty));
  return rects;
}

}  // namespace

// ---- Compositor ---------------------------------------------------------------------------------

bool Compositor::LayerDraw::operator==(const LayerDraw& o) const {
  const DrawCommand& a = command;
  const DrawCommand& b = o.command;
  return item == o.item && position == o.position && modulate == o.modulate && a.kind == b.kind &&
         a.rect == b.rect && a.position == b.position && a.color == b.color && a.texture == b.texture &&
         a.flip_h == b.flip_h;
}

void Compositor::compose_canvas(Node* root, Image& canvas) {
  if (canvas.width() != CANVAS_WIDTH || canvas.height() != CANVAS_HEIGHT) canvas = Image(CANVAS_WIDTH, CANVAS_HEIGHT);
  fill_opaque_black(canvas, {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT});
  if (root == nullptr) return;
  std::vector<Entry> entries;
  collect_items(root, ChainState{}, entries);
  sort_entries(entries);
  const Rect2i clip{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
  for (const Entry& e : entries) draw_item(canvas, e, 1, {0, 0}, clip);
}

void Compositor::compose_frame(Node* root, const ViewportMapping& mapping, Image& frame) {
  compose_canvas(root, canvas_);
  compose_whole(canvas_, collect_layer_entries(root), mapping, frame);
}

void Compositor::update_canvas(Node* root) {
  std::vector<Entry> entries;
  if (root != nullptr) collect_items(root, ChainState{}, entries);
  sort_entries(entries);
  next_canvas_draws_.clear();
  next_canvas_items_.clear();
  for (const Entry& e : entries) {
    const std::size_t first = next_canvas_draws_.size();
    for (const DrawCommand& cmd : e.item->_commands_for(1))
      next_canvas_draws_.push_back({e.item, e.position, e.modulate, cmd});
    next_canvas_items_.push_back({e.item, first, next_canvas_draws_.size() - first});
  }

  const Rect2i whole{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};
  bool same_items = canvas_valid_ && frame_canvas_.width() == CANVAS_WIDTH &&
                    frame_canvas_.height() == CANVAS_HEIGHT && next_canvas_items_.size() == canvas_items_.size();
  std::vector<Rect2i> dirty;
  for (std::size_t i = 0; same_items && i < next_canvas_items_.size(); ++i) {
    const ItemDraws& now = next_canvas_items_[i];
    const ItemDraws& before = canvas_items_[i];
    if (now.item != before.item) {
      same_items = false;
      break;
    }
    const bool same = now.count == before.count &&
                      std::equal(next_canvas_draws_.begin() + static_cast<std::ptrdiff_t>(now.first),
                                 next_canvas_draws_.begin() + static_cast<std::ptrdiff_t>(now.first + now.count),
                                 canvas_draws_.begin() + static_cast<std::ptrdiff_t>(before.first));
    if (same) continue;
    // Where the draws differ: a draw equal to the one at its place before paints the same pixels
    // in the same order, so only the differing pairs' pixels can change.
    auto add = [&](const Rect2i& bounds) {
      const Rect2i r = bounds.intersection(whole);
      if (!r.empty()) dirty.push_back(r);
    };
    if (now.count == before.count) {
      for (std::size_t k = 0; k < now.count; ++k) {
        const LayerDraw& old_draw = canvas_draws_[before.first + k];
        const LayerDraw& new_draw = next_canvas_draws_[now.first + k];
        if (old_draw == new_draw) continue;
        add(canvas_bounds_of(old_draw));
        add(canvas_bounds_of(new_draw));
      }
    } else {
      for (std::size_t k = 0; k < before.count; ++k) add(canvas_bounds_of(canvas_draws_[before.first + k]));
      for (std::size_t k = 0; k < now.count; ++k) add(canvas_bounds_of(next_canvas_draws_[now.first + k]));
    }
  }

  if (!same_items) {
    compose_canvas(root, next_canvas_);
    recomposed_canvas_.assign(1, whole);
  } else {
    next_canvas_ = frame_canvas_;
    recomposed_canvas_ = canvas_clips(dirty);
    // Each clip replays only the draws that can reach it, in order (an item's draws as one
    // when none of them does).
    std::vector<Rect2i> item_bounds(entries.size());
    std::vector<Rect2i> draw_bounds(next_canvas_draws_.size());
    if (!recomposed_canvas_.empty()) {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const ItemDraws& d = next_canvas_items_[i];
        for (std::size_t k = d.first; k < d.first + d.count; ++k) {
          draw_bounds[k] = canvas_bounds_of(next_canvas_draws_[k]);
          item_bounds[i] = item_bounds[i].merge(draw_bounds[k]);
        }
      }
    }
    for (const Rect2i& clip : recomposed_canvas_) {
      fill_opaque_black(next_canvas_, clip);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (item_bounds[i].intersection(clip).empty()) continue;
        const ItemDraws& d = next_canvas_items_[i];
        for (std::size_t k = d.first; k < d.first + d.count; ++k) {
          if (draw_bounds[k].intersection(clip).empty()) continue;
          const LayerDraw& draw = next_canvas_draws_[k];
          draw_command(next_canvas_, draw.command, draw.position, draw.modulate, 1, {0, 0}, clip);
        }
      }
    }
  }
  std::swap(canvas_draws_, next_canvas_draws_);
  std::swap(canvas_items_, next_canvas_items_);
  canvas_valid_ = true;
}

std::vector<Rect2i> Compositor::update_frame(Node* root, const ViewportMapping& mapping) {
  const int W = mapping.physical_width, H = mapping.physical_height, S = mapping.scale;
  update_canvas(root);
  const std::vector<Entry> layer_entries = collect_layer_entries(root);
  record_layer_draws(layer_entries, S, next_layers_);

  std::vector<Rect2i> changed;
  const bool whole = !frame_valid_ || !(mapping == frame_mapping_) || frame_.width() != W ||
                     frame_.height() != H || next_layers_ != frame_layers_;
  if (whole) {
    compose_whole(next_canvas_, layer_entries, mapping, frame_);
    if (W > 0 && H > 0) changed.push_back({0, 0, W, H});
  } else {
    const Rect2i canvas_rect = canvas_rect_of(mapping);
    for (const Rect2i& band : changed_rects(frame_canvas_, next_canvas_, bounds_of(recomposed_canvas_))) {
      const Rect2i region = Rect2i{mapping.offset_x + band.x * S, mapping.offset_y + band.y * S, band.w * S,
                                   band.h * S}
                                .intersection(canvas_rect);
      if (region.empty()) continue;
      enlarge(next_canvas_, mapping, region, frame_);
      draw_layer_entries(frame_, layer_entries, mapping, region);
      changed.push_back(region);
    }
  }
  std::swap(frame_canvas_, next_canvas_);
  std::swap(frame_layers_, next_layers_);
  frame_mapping_ = mapping;
  frame_valid_ = true;
  return changed;
}

}  // namespace sv
