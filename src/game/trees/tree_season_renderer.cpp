/*
 * Scans the source picture pixel by pixel, tints what counts as canopy and derives the rest from
 * the resulting canopy mask: outline points, crowns, blossoms and wind sources.
 * build_month_texture fetches the picture and hands it to build_from_image, which runs these steps
 * in a fixed order. Blossoms are painted before the wind sources are collected, because the
 * sources take their colours from the finished picture. Randomness comes from a generator seeded
 * with year seed and month, so equal inputs give equal trees. TreeMonthCache sits in front and
 * keeps each result under its seed and month.
 */
#include "game/trees/tree_season_renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/strings.h"
#include "engine/resources/resource_loader.h"

namespace sv::trees {

namespace {

constexpr const char* kMonthColors[12] = {"#DDECF4", "#E7F1F3", "#92B980", "#A8CC8D", "#78B777", "#73B86D",
                                          "#4FA75B", "#3E8F50", "#D7A843", "#C96E38", "#8D5938", "#C8DEE9"};
// Deep rose, rose and a near-white pink: each stands out against the spring greens and the warm
// walls behind the crown tops.
constexpr const char* kBlossomColors[3] = {"#D94F7C", "#EE7FA6", "#FFE4EE"};
constexpr const char* kWinterShadowLight = "#8FAFC2";
constexpr const char* kWinterShadowDark = "#789BB1";
// Bounds are compared with a little slack so that colours made exactly on a bound (hue 170/360
// from 8-bit components) fall on the side the rule names, not on a float rounding.
constexpr double kEps = 1e-6;

// Hue comes out as a fraction of a turn, not in degrees, to match the GREEN_HUE bounds: pure green
// gives 60 * (0 + 2) = 120 degrees, so 0.333. Greys and black have no hue and get 0, with
// saturation 0.
void hsv_of(const Color& c, double& h, double& s, double& v) {
  const double r = c.r, g = c.g, b = c.b;
  const double mx = std::max({r, g, b});
  const double mn = std::min({r, g, b});
  const double d = mx - mn;
  v = mx;
  s = mx > 0.0 ? d / mx : 0.0;
  if (d <= 0.0) {
    h = 0.0;
    return;
  }
  double deg;
  // Adding 6 before the fmod keeps reds that lean to blue positive: (g - b) / d = -0.5 becomes
  // 5.5, which is 330 degrees rather than -30.
  if (mx == r) deg = 60.0 * std::fmod((g - b) / d + 6.0, 6.0);
  else if (mx == g) deg = 60.0 * ((b - r) / d + 2.0);
  else deg = 60.0 * ((r - g) / d + 4.0);
  h = deg / 360.0;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

int round_half_away(double x) { return static_cast<int>(std::lround(x)); }

// A candidate crown top. y is the first canopy row of column x, height is the column's extent, and
// prominence is how far the column rises above its surroundings.
struct Peak {
  int x = 0;
  int y = 0;
  int height = 0;
  int prominence = 0;
};

// The canopy outline by column. Rows grow downwards, so a larger value in top or smoothed means a
// lower outline.
struct Geometry {
  std::vector<int> top;     // per column, NO_CANOPY when empty
  std::vector<int> bottom;  // per column, -1 when empty
  std::vector<int> smoothed;
  int range_start = 0;
  int range_end = 0;
  bool any = false;
};

// Counts both end rows, so top 10 and bottom 14 give 5; holes in between count as height. Empty
// columns and those outside the picture give -1, which is below any real height, so a run's end
// column can still pass as a local maximum.
int column_height(const Geometry& g, int x) {
  if (x < 0 || x >= static_cast<int>(g.top.size()) || g.top[static_cast<std::size_t>(x)] == TreeSeasonRenderer::NO_CANOPY) return -1;
  return g.bottom[static_cast<std::size_t>(x)] - g.top[static_cast<std::size_t>(x)] + 1;
}

bool has_canopy(const Geometry& g, int x) { return column_height(g, x) >= 0; }

// Finds the column where the crown of the right peak begins. Empty columns between the peaks win
// over any dip: a gap starting at 10 with canopy again at 14 is split at 12. Without a gap it is
// the lowest point of the smoothed outline, the leftmost one on a tie.
int valley_boundary(const Geometry& g, int l, int r) {
  int gap_start = -1;
  for (int x = l + 1; x <= r - 1; ++x) {
    if (!has_canopy(g, x)) {
      if (gap_start < 0) gap_start = x;
    } else if (gap_start >= 0) {
      return (gap_start + x) / 2;
    }
  }
  if (gap_start >= 0) return gap_start;
  int best = -1;
  int best_row = -1;
  for (int x = l + 1; x <= r - 1; ++x) {
    const int row = g.smoothed[static_cast<std::size_t>(x)];
    if (row > best_row) {
      best_row = row;
      best = x;
    }
  }
  return best >= 0 ? best : (l + r) / 2;
}

// Works from column outline to runs, candidate peaks, chosen peaks and finally regions. An empty
// canopy returns no regions and leaves peaks_out untouched.
std::vector<TreeRegion> compute_regions(const CanopySet& canopy, int width, int height, std::vector<Peak>& peaks_out) {
  Geometry g;
  g.top.assign(static_cast<std::size_t>(width), TreeSeasonRenderer::NO_CANOPY);
  g.bottom.assign(static_cast<std::size_t>(width), -1);
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (!canopy.contains(x, y)) continue;
      if (g.top[static_cast<std::size_t>(x)] == TreeSeasonRenderer::NO_CANOPY) g.top[static_cast<std::size_t>(x)] = y;
      g.bottom[static_cast<std::size_t>(x)] = y;
    }
    if (g.top[static_cast<std::size_t>(x)] != TreeSeasonRenderer::NO_CANOPY) {
      if (first < 0) first = x;
      last = x;
    }
  }
  if (first < 0) return {};
  g.range_start = first;
  g.range_end = last;
  // Starting from a copy of top leaves NO_CANOPY in the empty columns. The others get the median
  // of themselves and their canopy neighbours, so a single stray pixel doesn't decide a valley;
  // with just two values the lower outline row is taken.
  g.smoothed = g.top;
  for (int x = first; x <= last; ++x) {
    if (!has_canopy(g, x)) continue;
    int values[3];
    int n = 0;
    for (int k = x - 1; k <= x + 1; ++k) {
      if (k >= first && k <= last && has_canopy(g, k)) values[n++] = g.top[static_cast<std::size_t>(k)];
    }
    std::sort(values, values + n);
    g.smoothed[static_cast<std::size_t>(x)] = values[n / 2];
  }

  // Runs of consecutive canopy columns.
  std::vector<std::pair<int, int>> runs;
  for (int x = first; x <= last; ++x) {
    if (!has_canopy(g, x)) continue;
    if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
    else runs.push_back({x, x});
  }

  std::vector<Peak> candidates;
  for (const auto& [rs, re] : runs) {
    for (int x = rs; x <= re; ++x) {
      const int h = column_height(g, x);
      // Strictly lower columns are dropped, so every column of a flat top goes on to the
      // prominence test. The distance rule further down thins them out.
      if (h < column_height(g, x - 1) || h < column_height(g, x + 1)) continue;
      int left_min = h, right_min = h;
      for (int k = std::max(rs, x - TreeSeasonRenderer::MIN_PEAK_DISTANCE); k <= x; ++k) left_min = std::min(left_min, column_height(g, k));
      for (int k = x; k <= std::min(re, x + TreeSeasonRenderer::MIN_PEAK_DISTANCE); ++k) right_min = std::min(right_min, column_height(g, k));
      // An inner column is measured against the higher of its two side minimums: height 12 with
      // minimums 7 and 10 has prominence 2. At the end of a run just the inward side counts, and a
      // run one column wide gets 0.
      int prominence;
      if (x == rs) prominence = h - right_min;
      else if (x == re) prominence = h - left_min;
      else prominence = h - std::max(left_min, right_min);
      if (prominence >= TreeSeasonRenderer::MIN_PEAK_PROMINENCE) {
        candidates.push_back({x, g.top[static_cast<std::size_t>(x)], h, prominence});
      }
    }
  }

  std::vector<Peak> selected;
  auto far_from_selected = [&selected](int x, int distance) {
    return std::all_of(selected.begin(), selected.end(), [&](const Peak& p) { return std::abs(p.x - x) >= distance; });
  };
  auto is_selected = [&selected](int x) {
    return std::any_of(selected.begin(), selected.end(), [&](const Peak& p) { return p.x == x; });
  };
  // A canopy with no prominent column, such as a flat hedge, still gets one crown per run, placed
  // on the run's tallest column, leftmost on a tie.
  if (candidates.empty()) {
    for (const auto& [rs, re] : runs) {
      int best = rs;
      for (int x = rs; x <= re; ++x) if (column_height(g, x) > column_height(g, best)) best = x;
      selected.push_back({best, g.top[static_cast<std::size_t>(best)], column_height(g, best), column_height(g, best)});
    }
  } else {
    const int expected = TreeSeasonRenderer::EXPECTED_TREE_COUNT;
    const int span = std::max(last - first + 1, 1);
    for (int k = 0; k < expected; ++k) {
      // The span is cut into equal slots, and each slot looks for a peak near its middle: with
      // first 10 and span 70 the targets are 15, 25, 35 and so on.
      const int target = first + static_cast<int>(std::floor((k + 0.5) * span / expected));
      const Peak* best = nullptr;
      long best_score = 0;
      for (const Peak& c : candidates) {
        if (is_selected(c.x) || !far_from_selected(c.x, TreeSeasonRenderer::MIN_PEAK_DISTANCE)) continue;
        // One row of prominence outweighs 10 columns of distance to the target, and one row of
        // height outweighs 3. On equal scores the earlier candidate stays, which keeps the choice
        // repeatable.
        const long score = static_cast<long>(c.prominence) * 20 + static_cast<long>(c.height) * 6 - std::abs(c.x - target) * 2L;
        if (!best || score > best_score) {
          best = &c;
          best_score = score;
        }
      }
      if (best) selected.push_back(*best);
    }
    // Slots can come up empty because of the minimum distance. The places left are filled from the
    // strongest candidates with the distance relaxed to 4 columns.
    if (static_cast<int>(selected.size()) < expected) {
      std::vector<Peak> ordered = candidates;
      std::stable_sort(ordered.begin(), ordered.end(), [](const Peak& a, const Peak& b) {
        return a.prominence != b.prominence ? a.prominence > b.prominence : a.height > b.height;
      });
      for (const Peak& c : ordered) {
        if (static_cast<int>(selected.size()) >= expected) break;
        if (!is_selected(c.x) && far_from_selected(c.x, 4)) selected.push_back(c);
      }
    }
  }
  // Peaks were picked by slot and then by strength, but the boundaries below need neighbours in
  // column order.
  std::sort(selected.begin(), selected.end(), [](const Peak& a, const Peak& b) { return a.x < b.x; });

  // Holds one more entry than there are peaks; region i runs from bounds[i] to bounds[i + 1] - 1.
  // Bounds 10, 22, 35 give 10..21 and 22..34, so the regions cover the whole canopy range without
  // overlap, empty gaps included.
  std::vector<int> bounds{first};
  for (std::size_t i = 0; i + 1 < selected.size(); ++i) bounds.push_back(valley_boundary(g, selected[i].x, selected[i + 1].x));
  bounds.push_back(last + 1);
  std::vector<TreeRegion> regions;
  for (std::size_t i = 0; i < selected.size(); ++i) {
    TreeRegion r;
    r.index = static_cast<int>(i);
    r.x_start = bounds[i];
    r.x_end = bounds[i + 1] - 1;
    r.peak_x = selected[i].x;
    r.peak_y = selected[i].y;
    r.width = r.x_end - r.x_start + 1;
    regions.push_back(r);
  }
  peaks_out = selected;
  return regions;
}

// Overwrites pixels of the already tinted picture and returns them in the order taken. All
// positions are drawn before the first colour, so changing the order or number of random draws
// changes the blossoms of every seed.
std::vector<Point> paint_blossoms(Image& output, const std::vector<Point>& edge_points, int month, int64_t year_seed) {
  std::vector<Point> taken;
  if (!TreeSeasonRenderer::is_blossom_month(month) || edge_points.empty()) return taken;
  const double density = month == 2 ? 0.04 : month == 3 ? 0.07 : 0.05;
  Rng rng(static_cast<uint64_t>(TreeSeasonRenderer::blossom_seed(year_seed, month)));

  int least = edge_points.front().x, greatest = edge_points.front().x;
  for (const Point& p : edge_points) {
    least = std::min(least, p.x);
    greatest = std::max(greatest, p.x);
  }
  // The inclusive width keeps the last column inside the last segment: columns 10 to 69 give w =
  // 60, and x = 69 lands in 59 * 6 / 60 = 5.
  const int w = std::max(greatest - least + 1, 1);
  std::vector<std::vector<Point>> segments(TreeSeasonRenderer::BLOSSOM_SEGMENT_COUNT);
  for (const Point& p : edge_points) {
    const int s = std::min(TreeSeasonRenderer::BLOSSOM_SEGMENT_COUNT - 1, (p.x - least) * TreeSeasonRenderer::BLOSSOM_SEGMENT_COUNT / w);
    segments[static_cast<std::size_t>(s)].push_back(p);
  }
  int n = 0;
  for (const auto& s : segments) n += s.empty() ? 0 : 1;
  // Every segment that has edge points should get a blossom, and month 3 half as many again. With
  // 120 points in month 3 the density gives 8, six filled segments raise that to 9, and the cap
  // comes last.
  int target = round_half_away(static_cast<double>(edge_points.size()) * density);
  target = std::max(target, n);
  if (month == 3) target = std::max(target, n + static_cast<int>(std::ceil(n * 0.5)));
  target = std::min(target, TreeSeasonRenderer::MAX_BLOSSOMS);

  auto touches_taken = [&taken](const Point& p) {
    return std::any_of(taken.begin(), taken.end(), [&](const Point& t) { return std::abs(t.x - p.x) <= 1 && std::abs(t.y - p.y) <= 1; });
  };
  bool took_any = true;
  // Takes at most one blossom per segment and round, which spreads them over the canopy. Each
  // drawn point is erased even when it touches a taken one, as it could never become free again;
  // the loop therefore ends once the segments run dry.
  while (static_cast<int>(taken.size()) < target && took_any) {
    took_any = false;
    for (auto& segment : segments) {
      if (static_cast<int>(taken.size()) >= target) break;
      while (!segment.empty()) {
        const auto i = static_cast<std::size_t>(rng.randi_range(0, static_cast<int64_t>(segment.size()) - 1));
        const Point p = segment[i];
        segment.erase(segment.begin() + static_cast<std::ptrdiff_t>(i));
        if (!touches_taken(p)) {
          taken.push_back(p);
          took_any = true;
          break;
        }
      }
    }
  }
  // The pixel keeps its alpha, so a blossom is no more opaque than the canopy it replaces.
  for (const Point& p : taken) {
    const int c = static_cast<int>(rng.randi_range(0, 2));
    Color color = Color::from_hex(kBlossomColors[c]);
    color.a = output.get_pixel(p.x, p.y).a;
    output.set_pixel(p.x, p.y, color);
  }
  return taken;
}

// Lists up to ten most frequent colours of the visible pixels for the log, with their counts.
// Alpha is masked off, so pixels that differ only in opacity are counted together.
std::string palette_sample(const Image& source) {
  std::unordered_map<uint32_t, int> counts;
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const uint32_t rgba = source.get_pixel_rgba8(x, y);
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&rgba);
      if (bytes[3] == 0) continue;
      ++counts[rgba & 0x00FFFFFFu];  // the RGB bytes (little-endian memory order R, G, B)
    }
  }
  std::vector<std::pair<uint32_t, int>> sorted(counts.begin(), counts.end());
  // The second criterion makes the text independent of the hash map's iteration order when counts
  // are equal.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::string text;
  for (std::size_t i = 0; i < sorted.size() && i < 10; ++i) {
    const uint32_t rgb = sorted[i].first;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&rgb);
    if (!text.empty()) text += ", ";
    text += format("#%02x%02x%02x:%d", bytes[0], bytes[1], bytes[2], sorted[i].second);
  }
  return text;
}

}  // namespace

// The lower hue bound is inclusive and the upper exclusive; the slack moves both down a little.
// Greys fail on saturation and very dark pixels on value.
bool TreeSeasonRenderer::is_canopy_pixel(const Color& color) {
  if (color.a <= 0.0f) return false;
  double h, s, v;
  hsv_of(color, h, s, v);
  return v >= GREEN_MIN_VALUE - kEps && s >= GREEN_MIN_SATURATION - kEps && h >= GREEN_HUE_MIN - kEps &&
         h < GREEN_HUE_MAX - kEps;
}

Color TreeSeasonRenderer::get_month_color(int month_index) {
  return Color::from_hex(kMonthColors[std::clamp(month_index, 0, 11)]);
}

std::string TreeSeasonRenderer::get_season_name(int month_index) {
  const int m = std::clamp(month_index, 0, 11);
  if (m <= 1 || m == 11) return "WINTER";
  if (m <= 4) return "SPRING";
  if (m <= 7) return "SUMMER";
  return "AUTUMN";
}

// Neither test clamps its index, unlike the colour and season lookups; the callers here clamp
// first.
bool TreeSeasonRenderer::is_winter_month(int month_index) { return month_index <= 1 || month_index == 11; }
bool TreeSeasonRenderer::is_blossom_month(int month_index) { return month_index >= 2 && month_index <= 4; }

// The mask keeps the year part non-negative, and the month step gives each month its own sequence:
// seed 2024 in month 2 yields 2024 + 3 * 7919 = 25781.
int64_t TreeSeasonRenderer::blossom_seed(int64_t year_seed, int month_index) {
  return (year_seed & 0x7FFFFFFF) + (static_cast<int64_t>(month_index) + 1) * 7919;
}

Color TreeSeasonRenderer::tint_canopy_pixel(const Color& source, int month_index) {
  const int m = std::clamp(month_index, 0, 11);
  double sh, ss, sv;
  hsv_of(source, sh, ss, sv);
  // The source brightness becomes a 0 to 1 position that carries the painted shading into the new
  // colour. A value of 0.54 gives f = 0.5, which outside winter scales the month's saturation by
  // 0.96 and its value by 0.865.
  const double f = std::clamp((sv - GREEN_MIN_VALUE) / (1.0 - GREEN_MIN_VALUE), 0.0, 1.0);
  double mh, ms, mv;
  hsv_of(get_month_color(m), mh, ms, mv);
  double h, s, v;
  if (!is_winter_month(m)) {
    h = mh;
    s = std::clamp(ms * lerp(0.82, 1.1, f), 0.0, 1.0);
    v = std::clamp(mv * lerp(0.55, 1.18, f), 0.0, 1.0);
  } else {
    // In winter the darkest pixels take the dark shadow and the brightest the plain month colour.
    // The hues can be blended directly because all of these colours are blue, far from the wrap at
    // red.
    const Color light = Color::from_hex(kWinterShadowLight);
    const Color dark = Color::from_hex(kWinterShadowDark);
    const float w = static_cast<float>(1.0 - f);  // weight on the dark shadow
    const Color shadow{light.r + (dark.r - light.r) * w, light.g + (dark.g - light.g) * w,
                       light.b + (dark.b - light.b) * w, 1.0f};
    double hh, hs, hv;
    hsv_of(shadow, hh, hs, hv);
    h = lerp(hh, mh, f);
    s = lerp(hs, ms, f);
    v = lerp(hv, mv, f);
  }
  return Color::from_hsv(static_cast<float>(h), static_cast<float>(s), static_cast<float>(v), source.a);
}

// A missing file gives an empty analysis without a texture. When the image can't be read or has no
// pixels, the texture is still requested from the loader, but the lists stay empty.
TreeAnalysis TreeSeasonRenderer::build_month_texture(const ResourceLoader& loader, int month_index,
                                                     int64_t year_seed) {
  if (!loader.exists(TREE_SOURCE_PATH)) {
    log_warning(format("Trees texture not found: %s", TREE_SOURCE_PATH));
    return {};
  }
  std::optional<Image> source = loader.load_image(TREE_SOURCE_PATH);
  if (!source || source->empty()) {
    log_warning(format("Trees texture image is empty: %s", TREE_SOURCE_PATH));
    TreeAnalysis empty;
    empty.texture = loader.load_texture(TREE_SOURCE_PATH);
    return empty;
  }
  return build_from_image(*source, month_index, year_seed);
}

TreeAnalysis TreeSeasonRenderer::build_from_image(const Image& source, int month_index, int64_t year_seed,
                                                  const std::string& path) {
  TreeAnalysis result;
  if (source.empty()) {
    log_warning(format("Trees texture image is empty: %s", path.c_str()));
    return result;
  }
  const int m = std::clamp(month_index, 0, 11);
  const int width = source.width();
  const int height = source.height();
  // Works on a copy, so trunks and other pixels outside the canopy keep their source colour.
  Image output = source;
  CanopySet canopy(width, height);
  int min_y = height, max_y = -1;
  // The tint depends only on the source colour: the picture has a few dozen of them.
  std::unordered_map<uint32_t, uint32_t> tint_cache;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t rgba = source.get_pixel_rgba8(x, y);
      const Color c = source.get_pixel(x, y);
      if (c.a <= 0.0f) continue;
      ++result.opaque_pixel_count;
      auto it = tint_cache.find(rgba);
      if (it == tint_cache.end()) {
        // Zero marks a colour that isn't canopy, so the test and the tint both run once per
        // distinct colour. The one-pixel image does the conversion to 8 bits.
        uint32_t tinted = 0;
        if (is_canopy_pixel(c)) {
          Image one(1, 1);
          one.set_pixel(0, 0, tint_canopy_pixel(c, m));
          tinted = one.get_pixel_rgba8(0, 0);
        }
        it = tint_cache.emplace(rgba, tinted).first;
      }
      if (it->second == 0) continue;  // not canopy (a tinted pixel is never fully transparent)
      canopy.insert(x, y);
      min_y = std::min(min_y, y);
      max_y = std::max(max_y, y);
      output.set_pixel_rgba8(x, y, it->second);
    }
  }

  // Edge points: blossom candidates on the crowns' outline (not the bottom rows of the canopy).
  std::vector<Point> edge_points;
  if (!canopy.empty()) {
    // At least 1, so that a canopy of a single row doesn't divide by zero. With rows 10 to 60, row
    // 54 lies at 0.88 and is left out.
    const double H = std::max(max_y - min_y, 1);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!canopy.contains(x, y)) continue;
        if ((y - min_y) / H > 0.86) continue;
        // Open above or to a side counts, open below does not. Positions outside the picture are
        // not in the set, so canopy touching its border is edge as well.
        if (!canopy.contains(x, y - 1) || !canopy.contains(x - 1, y) || !canopy.contains(x + 1, y)) edge_points.push_back({x, y});
      }
    }
  }

  std::vector<Peak> peaks;
  result.tree_regions = compute_regions(canopy, width, height, peaks);
  result.blossoms = paint_blossoms(output, edge_points, m, year_seed);

  // Wind sources: the top three pixels of every column, then the upper side edges.
  if (!canopy.empty()) {
    const double H = std::max(max_y - min_y, 1);
    // A pixel can qualify by both rules below; this map lets it in once, at its first place in the
    // list.
    std::vector<uint8_t> listed(static_cast<std::size_t>(width * height), 0);
    auto add = [&](int x, int y) {
      uint8_t& seen = listed[static_cast<std::size_t>(y * width + x)];
      if (seen) return;
      seen = 1;
      result.wind_sources.push_back({Vec2{static_cast<float>(x), static_cast<float>(y)}, output.get_pixel(x, y)});
    };
    for (int x = 0; x < width; ++x) {
      int top = -1;
      for (int y = 0; y < height && top < 0; ++y) if (canopy.contains(x, y)) top = y;
      if (top < 0) continue;
      // Looks at three rows from the column's top; a hole among them is skipped, not replaced by a
      // deeper pixel.
      for (int y = top; y <= top + 2 && y < height; ++y) if (canopy.contains(x, y)) add(x, y);
    }
    for (int y = 0; y < height - 2; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!canopy.contains(x, y) || (y - min_y) / H > 0.72) continue;
        if (!canopy.contains(x - 1, y) || !canopy.contains(x + 1, y)) add(x, y);
      }
    }
  }

  // The local set is empty from here on, so the log reads the canopy size from the result.
  result.canopy_pixel_set = std::move(canopy);
  result.tree_peak_count = static_cast<int>(result.tree_regions.size());
  // Counts all wind sources, the side edge pixels included.
  result.top_edge_wind_source_count = static_cast<int>(result.wind_sources.size());
  result.blossom_count = static_cast<int>(result.blossoms.size());
  result.edge_point_count = static_cast<int>(edge_points.size());
  // The copy has to come before the move into the texture, which gives up the pixels of output.
  result.image = output;
  result.texture = Texture::create_from_image(std::move(output));

  log_info(format("Trees palette sample: %s", palette_sample(source).c_str()));
  std::string peak_text = "[";
  for (std::size_t i = 0; i < peaks.size(); ++i) peak_text += (i ? ", " : "") + std::to_string(peaks[i].x);
  peak_text += "]";
  log_info(format("Trees analysis:\n- image size: %dx%d\n- opaque pixels: %d\n- detected canopy pixels: %d\n"
                  "- canopy edge pixels: %d\n- top-edge wind sources: %d\n- tree peaks: %s\n- tree regions: %d",
                  width, height, result.opaque_pixel_count, result.canopy_pixel_set.size(), result.edge_point_count,
                  result.top_edge_wind_source_count, peak_text.c_str(), result.tree_peak_count));
  return result;
}

// Clamps like the renderer, so months 11 and 12 share one entry; seed 2024 and month 3 give
// "2024_03".
std::string TreeMonthCache::key(int month_index, int64_t year_seed) {
  return format("%lld_%02d", static_cast<long long>(year_seed), std::clamp(month_index, 0, 11));
}

// Map nodes don't move, so the reference stays valid while other months are added, until clear().
// A failed load is stored too and is not tried again before then.
const TreeAnalysis& TreeMonthCache::get(const ResourceLoader& loader, int month_index, int64_t year_seed) {
  const std::string k = key(month_index, year_seed);
  auto it = cache_.find(k);
  if (it == cache_.end()) it = cache_.emplace(k, TreeSeasonRenderer::build_month_texture(loader, month_index, year_seed)).first;
  return it->second;
}

}  // namespace sv::trees
