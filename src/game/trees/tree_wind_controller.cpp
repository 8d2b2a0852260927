/*
 * Places single-pixel accents inside the tree crowns and sways them sideways by one pixel, crown
 * after crown, so that a gust seems to travel through the trees. configure resets all state,
 * measures the canopy, seeds the timing and chooses the accents; it has to run before frames show
 * anything. The choice goes crown by crown, then adds a bonus accent near the middle and fills up
 * to a target count, each step avoiding the accents already placed. _process then merely advances
 * the wave step, and _draw works out each position from it. The layout seed decides where accents
 * sit, the timing seed when they move.
 */
#include <limits>
#include "game/trees/tree_wind_controller.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv::trees {

namespace {

constexpr int64_t kMask31 = 0x7FFFFFFF;
// Indexed by the requested level: that level comes first, then the lower ones. A request is never
// answered with a higher level.
const std::vector<int> kFallbacks[3] = {{0}, {1, 0}, {2, 1, 0}};

// A distance of 1 or less means the same pixel or one touching it, diagonals included.
int chebyshev(const Point& a, const Point& b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// A plain cast would round towards zero and put -0.5 on pixel 0 instead of -1.
Point floor_point(const Vec2& v) {
  return {static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y))};
}

template <class T, class F>
std::string join(const std::vector<T>& items, const char* sep, F to_text) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += sep;
    out += to_text(items[i]);
  }
  return out;
}

}  // namespace

// ---- construction, the seeds, the accent colour ------------------------------------------------

TreeWindController::TreeWindController() : TreeWindController("TreeWindController") {}

TreeWindController::TreeWindController(std::string name) : CanvasItem(std::move(name)) {}

int64_t TreeWindController::layout_seed_for(int64_t year_seed) { return year_seed & kMask31; }

// Day and strength each shift the seed, so the rhythm changes with them while the layout stays:
// seed 2024, day 0, strength 1 gives 2024 + 8191 + 131 = 10346. The sum can pass 31 bits;
// configure masks it again.
int64_t TreeWindController::timing_seed_for(int64_t year_seed, int visual_day_index, int wind_strength) {
  return (year_seed & kMask31) + (static_cast<int64_t>(visual_day_index) + 1) * 8191 +
         static_cast<int64_t>(wind_strength) * 131;
}

// Takes the seed apart into a pattern (L % 4), a mirror flag and a rotation. L = 13 picks pattern
// 1, mirrored, with offset 1, so the first crown reads entry 6 - 1 = 5. More than seven crowns
// repeat the pattern.
std::vector<int> TreeWindController::height_pattern_for(int64_t layout_seed, int crown_count) {
  std::vector<int> levels;
  if (crown_count <= 0) return levels;
  const int64_t L = layout_seed < 0 ? -layout_seed : layout_seed;
  const auto& pattern = HEIGHT_PATTERNS[static_cast<std::size_t>(L % 4)];
  const bool mirrored = (L / 4) % 2 == 1;
  const int offset = static_cast<int>((L / 8) % 7);
  for (int i = 0; i < crown_count; ++i) {
    int j = (i + offset) % 7;
    if (mirrored) j = 6 - j;
    levels.push_back(pattern[static_cast<std::size_t>(j)]);
  }
  return levels;
}

// Darkens the pixel so that its movement shows against the canopy. The pale test looks at the
// original colour, and alpha is kept in both cases.
Color TreeWindController::accent_color(const Color& c) {
  Color out{c.r * 0.84f, c.g * 0.84f, c.b * 0.84f, c.a};
  float h, s, v;
  c.to_hsv(h, s, v);
  if (s < 0.25f && v > 0.55f) {
    // Pale winter and blossom pixels would vanish when darkened a little: pull them to blue-grey.
    const Color frost = Color::from_hex("#7FA8C0");
    out = Color{out.r + (frost.r - out.r) * 0.22f, out.g + (frost.g - out.g) * 0.22f,
                out.b + (frost.b - out.b) * 0.22f, c.a};
  }
  return out;
}

// ---- the wave -----------------------------------------------------------------------------------

double TreeWindController::_draw_interval() {
  // Every call for light or medium wind advances the timing generator, so an extra call would
  // shift the whole later rhythm. The results are above zero, which the catch-up loop in _process
  // relies on to end.
  if (wind_strength_ == WIND_LIGHT) return timing_rng_.randf_range(0.9, 1.2);
  if (wind_strength_ == WIND_MEDIUM) return timing_rng_.randf_range(0.45, 0.7);
  return 1.0;
}

int TreeWindController::region_shift(int region_index, int wave_step) const {
  // Each crown runs through rest, right, rest, left, one step behind its neighbour. For wind from
  // the right the order of the crowns is reversed, so the last one leads.
  const int n = static_cast<int>(tree_regions_.size());
  const int offset = wind_direction_ == DIRECTION_RIGHT_TO_LEFT ? n - 1 - region_index : region_index;
  // C++ remainders can be negative: at step 0 a crown with offset 1 gives -1, which the extra + 4
  // turns into 3, a shift to the left.
  const int local = (((wave_step - offset) % 4) + 4) % 4;
  return local == 1 ? 1 : local == 3 ? -1 : 0;
}

// A shift that would leave the canopy is dropped and the accent stays at its base position, so it
// isn't painted onto the wall or sky beside the crown.
Point TreeWindController::drawn_position(const WindAccent& accent, int wave_step) const {
  const int shift = region_shift(accent.region_index, wave_step);
  const Point shifted{accent.base_position.x + shift, accent.base_position.y};
  return shift != 0 && canopy_.contains(shifted) ? shifted : accent.base_position;
}

// ---- configure ----------------------------------------------------------------------------------

void TreeWindController::configure(const std::vector<TreeRegion>& tree_regions, const std::vector<WindSource>& wind_sources,
                                   const CanopySet& canopy_pixel_set, int wind_strength, int wind_direction,
                                   int64_t layout_seed, int64_t timing_seed) {
  // Everything is copied, so the caller's lists needn't outlive the call. Strength is limited to
  // 0..2, and any direction other than right to left counts as left to right.
  tree_regions_ = tree_regions;
  wind_sources_ = wind_sources;
  canopy_ = canopy_pixel_set;
  wind_strength_ = std::clamp(wind_strength, 0, 2);
  wind_direction_ = wind_direction == DIRECTION_RIGHT_TO_LEFT ? DIRECTION_RIGHT_TO_LEFT : DIRECTION_LEFT_TO_RIGHT;
  current_layout_seed_ = layout_seed & kMask31;

  wave_step_ = 0;
  phase_timer_ = 0.0;
  accents_.clear();
  accent_region_positions_.clear();
  height_pattern_.clear();
  active_tree_regions_ = 0;
  center_region_index_ = -1;
  center_bonus_added_ = false;
  center_bonus_position_ = {-1, -1};

  // The outermost canopy columns give the middle that _center_score measures from, so they must be
  // known before the accents are chosen. An empty canopy leaves both at 0.
  canopy_min_x_ = canopy_max_x_ = 0;
  bool first = true;
  for (int y = 0; y < canopy_.height(); ++y) {
    for (int x = 0; x < canopy_.width(); ++x) {
      if (!canopy_.contains(x, y)) continue;
      if (first || x < canopy_min_x_) canopy_min_x_ = x;
      if (first || x > canopy_max_x_) canopy_max_x_ = x;
      first = false;
    }
  }

  // The redraw is needed here as well: it removes accents still on screen from an earlier
  // configuration.
  if (wind_strength_ == WIND_NONE || wind_sources_.empty()) {
    set_process(false);
    queue_redraw();
    return;
  }
  // Seeding comes before the first interval is drawn, or the rhythm would depend on the previous
  // configuration.
  timing_rng_.seed(static_cast<uint64_t>(timing_seed & kMask31));
  phase_interval_ = _draw_interval();
  // Negative entries mean that the nearest source hasn't been looked up yet. The stored indexes
  // refer to the current source list, so the cache is refilled whenever that list changes.
  nearest_source_cache_.assign(static_cast<std::size_t>(std::max(canopy_.width() * canopy_.height(), 0)), -2);
  _choose_accents();
  set_process(!accents_.empty());
  _log_layout();
  queue_redraw();
}

void TreeWindController::set_debug_draw_tree_analysis(bool enabled) {
  if (debug_draw_tree_analysis_ == enabled) return;
  debug_draw_tree_analysis_ = enabled;
  queue_redraw();
}

// ---- choosing the accents -----------------------------------------------------------------------

int TreeWindController::_center_score(const TreeRegion& r) const {
  // Lower is better. The 100 for narrow crowns usually outweighs distance: with the middle at 50,
  // a crown 6 wide peaking at 47 scores 103 and loses to one 12 wide at 70 with 20.
  const int centre = (canopy_min_x_ + canopy_max_x_) / 2;
  return std::abs(r.peak_x - centre) + (r.width < 8 ? 100 : 0);
}

int TreeWindController::_requested_level(int region_position) const {
  return region_position >= 0 && region_position < static_cast<int>(height_pattern_.size())
             ? height_pattern_[static_cast<std::size_t>(region_position)]
             : 0;
}

bool TreeWindController::_next_to_taken(const Point& p) const {
  return std::any_of(accents_.begin(), accents_.end(), [&](const WindAccent& a) { return chebyshev(a.base_position, p) <= 1; });
}

// Tests the whole cycle, as shifts repeat every four steps. Accents with a free pixel between them
// at rest can still meet: at x = 20 and 22 in neighbouring crowns, the left one may move to 21
// while the other is at its base.
bool TreeWindController::_is_wave_safe(const Point& p, int region_position) const {
  WindAccent probe;
  probe.base_position = p;
  probe.region_index = tree_regions_[static_cast<std::size_t>(region_position)].index;
  for (int step = 0; step < 4; ++step) {
    const Point mine = drawn_position(probe, step);
    for (const WindAccent& a : accents_) {
      if (chebyshev(mine, drawn_position(a, step)) <= 1) return false;
    }
  }
  return true;
}

// Height matters most: one row off the target costs as much as six columns off the peak. Canopy on
// both sides earns 44 in total, and distance to the nearest accent up to 8, so a perfect spot
// reaches 152.
double TreeWindController::_score(int x, int y, int peak_x, int target_row) const {
  double score = 100.0 - std::abs(x - peak_x) * 2.0 - std::abs(y - target_row) * 12.0;
  const bool left = canopy_.contains(x - 1, y);
  const bool right = canopy_.contains(x + 1, y);
  if (left) score += 12;
  if (right) score += 12;
  if (left && right) score += 20;
  if (!accents_.empty()) {
    int nearest = 1 << 30;
    for (const WindAccent& a : accents_) nearest = std::min(nearest, chebyshev(a.base_position, {x, y}));
    score += std::clamp(nearest, 0, 8);
  }
  // A small fixed tie-breaker, in 64 bits so that no layout seed overflows.
  const int64_t mix = (static_cast<int64_t>(x) + 1) * 37 + (static_cast<int64_t>(y) + 1) * 17 + current_layout_seed_;
  // At most 0.096, while the other terms are whole numbers, so it decides between equal spots and
  // nothing else. For (4, 9) with seed 2024 the mix is 2379, which adds 0.051.
  score += static_cast<double>(mix % 97) / 1000.0;
  return score;
}

// Lends a canopy pixel that isn't a wind source the colour of the closest source, by column plus
// row distance; the first in the list wins a tie. Pixels outside the canopy's area are looked up
// without the cache.
Color TreeWindController::_nearest_source_color(int x, int y) {
  if (wind_sources_.empty()) return Color::from_hex("#3e7f48");
  int* cached = nullptr;
  if (x >= 0 && y >= 0 && x < canopy_.width() && y < canopy_.height()) {
    cached = &nearest_source_cache_[static_cast<std::size_t>(y * canopy_.width() + x)];
    if (*cached >= 0) return wind_sources_[static_cast<std::size_t>(*cached)].color;
  }
  int best = 0;
  int best_distance = 1 << 30;
  for (std::size_t i = 0; i < wind_sources_.size(); ++i) {
    const Point p = floor_point(wind_sources_[i].position);
    const int d = std::abs(p.x - x) + std::abs(p.y - y);
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<int>(i);
    }
  }
  if (cached) *cached = best;
  return wind_sources_[static_cast<std::size_t>(best)].color;
}

std::vector<TreeWindController::Candidate> TreeWindController::_candidates(int region_position, int level, int requested_level) {
  const TreeRegion& r = tree_regions_[static_cast<std::size_t>(region_position)];
  // A higher level sits higher in the crown: with peak_y 20, levels 0, 1 and 2 aim at rows 23, 22
  // and 21. The rows around the target are allowed too, as long as they lie 1 to 6 rows below the
  // peak.
  const int t = r.peak_y + 3 - std::clamp(level, 0, 2);
  const int rows[5] = {t, t + 1, t - 1, t + 2, t - 2};
  auto in_rows = [&rows](int y) { return std::find(std::begin(rows), std::end(rows), y) != std::end(rows); };
  // Canopy on both sides leaves the accent room to sway either way.
  auto has_sides = [this](int x, int y) { return canopy_.contains(x, y) && canopy_.contains(x - 1, y) && canopy_.contains(x + 1, y); };
  auto eligible = [&](int x, int y) {
    return x >= r.x_start && x <= r.x_end && in_rows(y) && y >= r.peak_y + 1 && y <= r.peak_y + 6 && has_sides(x, y);
  };
  std::vector<Candidate> list;
  std::set<std::pair<int, int>> listed;
  // Wind sources go in first, so that a pixel found by both loops keeps its own colour instead of
  // a borrowed one.
  for (const WindSource& s : wind_sources_) {
    const Point p = floor_point(s.position);
    if (eligible(p.x, p.y) && listed.insert({p.x, p.y}).second) {
      list.push_back({p, s.color, _score(p.x, p.y, r.peak_x, t), level, requested_level});
    }
  }
  for (int y : rows) {
    for (int x = r.x_start; x <= r.x_end; ++x) {
      if (!eligible(x, y) || !listed.insert({x, y}).second) continue;
      list.push_back({{x, y}, _nearest_source_color(x, y), _score(x, y, r.peak_x, t), level, requested_level});
    }
  }
  // Last resort for a crown without a fitting pixel near the target row: any of its wind sources
  // with canopy on both sides. Rows aren't checked here, so the stored level is the one tried, not
  // a measured height.
  if (list.empty()) {
    for (const WindSource& s : wind_sources_) {
      const Point p = floor_point(s.position);
      if (p.x >= r.x_start && p.x <= r.x_end && has_sides(p.x, p.y)) {
        list.push_back({p, s.color, _score(p.x, p.y, r.peak_x, t) - 25.0, level, requested_level});
      }
    }
  }
  std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  return list;
}

// Goes through the levels in fallback order and takes the best-scored candidate that keeps clear
// of the others, at rest and through the wave. On false, out is left as it was.
bool TreeWindController::_find_best_safe(int region_position, int requested_level, Candidate& out) {
  const int requested = std::clamp(requested_level, 0, 2);
  for (int level : kFallbacks[requested]) {
    for (const Candidate& c : _candidates(region_position, level, requested)) {
      if (_next_to_taken(c.position) || !_is_wave_safe(c.position, region_position)) continue;
      out = c;
      if (level != requested) {
        log_info(format("Tree %d requested height=%d, resolved height=%d",
                        tree_regions_[static_cast<std::size_t>(region_position)].index + 1, requested, level));
      }
      return true;
    }
  }
  return false;
}

void TreeWindController::_add_accent(const Candidate& c, int region_position, bool bonus) {
  WindAccent a;
  a.base_position = c.position;
  a.color = accent_color(c.color);
  a.region_index = tree_regions_[static_cast<std::size_t>(region_position)].index;
  a.height_level = c.level;
  a.requested_height_level = c.requested_level;
  a.is_center_bonus = bonus;
  // These two lists run in parallel: entry k of the second is the position in tree_regions_ of
  // accent k. Accents must be added through this method to keep them in step.
  accents_.push_back(a);
  accent_region_positions_.push_back(region_position);
}

// Earlier accents restrict later ones, so the order decides the layout: first one per crown from
// left to right, then the centre bonus, then the extra accents.
void TreeWindController::_choose_accents() {
  const int n = static_cast<int>(tree_regions_.size());
  int best = -1;
  for (int i = 0; i < n; ++i) {
    if (best < 0 || _center_score(tree_regions_[static_cast<std::size_t>(i)]) < _center_score(tree_regions_[static_cast<std::size_t>(best)])) best = i;
  }
  center_region_index_ = best >= 0 ? tree_regions_[static_cast<std::size_t>(best)].index : -1;
  height_pattern_ = height_pattern_for(current_layout_seed_, n);

  for (int i = 0; i < n; ++i) {
    Candidate c;
    if (!_find_best_safe(i, _requested_level(i), c)) {
      // One crown without a place doesn't stop the others; if it is wide enough, the filling loop
      // below tries it again.
      log_warning(format("Tree wind layout missed crown %d", tree_regions_[static_cast<std::size_t>(i)].index));
      continue;
    }
    _add_accent(c, i, false);
    ++active_tree_regions_;
  }
  _add_center_bonus();

  // Limits just the filling below; the first accents and the bonus are placed regardless and count
  // towards it.
  const int target = std::min(MAX_ACCENT_COUNT, std::max(MIN_ACCENT_COUNT, n));
  bool added = true;
  // Each round gives a crown at most one more accent, and a round that adds nothing ends the loop
  // even below the target.
  while (static_cast<int>(accents_.size()) < target && added) {
    added = false;
    for (int i = 0; i < n && static_cast<int>(accents_.size()) < target; ++i) {
      if (tree_regions_[static_cast<std::size_t>(i)].width < 8) continue;
      int latest = _requested_level(i);
      // The last match is the crown's newest accent. The next one asks for another level, 1 after
      // 0 and otherwise 0, so that a crown's accents don't line up in one row.
      for (std::size_t k = 0; k < accents_.size(); ++k) if (accent_region_positions_[k] == i) latest = accents_[k].height_level;
      const int secondary = latest == 0 ? 1 : 0;
      Candidate c;
      if (_find_best_safe(i, secondary, c)) {
        _add_accent(c, i, false);
        added = true;
      }
    }
  }
}

void TreeWindController::_add_center_bonus() {
  const int n = static_cast<int>(tree_regions_.size());
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return _center_score(tree_regions_[static_cast<std::size_t>(a)]) < _center_score(tree_regions_[static_cast<std::size_t>(b)]);
  });
  // Takes the most central crown that really has an accent, which may not be the one chosen first;
  // center_region_index_ then follows it.
  int crown = -1;
  std::size_t primary = 0;
  for (int i : order) {
    for (std::size_t k = 0; k < accents_.size() && crown < 0; ++k) {
      if (accent_region_positions_[k] == i) {
        crown = i;
        primary = k;
      }
    }
    if (crown >= 0) break;
  }
  if (crown < 0) {
    log_warning("Tree wind center bonus accent was not added");
    return;
  }
  const TreeRegion& r = tree_regions_[static_cast<std::size_t>(crown)];
  center_region_index_ = r.index;
  const Point P = accents_[primary].base_position;
  const int p = accents_[primary].height_level;
  // Asks for a different level than the first accent: 0 leads to 1, 1 to 2 and 2 to 0.
  const int requested = p == 0 ? 1 : p == 1 ? 2 : 0;

  // The first attempt insists on another row; the second accepts the same row rather than give up
  // the bonus.
  for (int attempt = 0; attempt < 2; ++attempt) {
    for (int level : kFallbacks[requested]) {
      std::vector<Candidate> list = _candidates(crown, level, requested);
      for (Candidate& c : list) {
        const int dx = std::abs(c.position.x - P.x);
        // If the first accent sits right on the peak column, both sides count as the other side.
        const bool other_side = (P.x <= r.peak_x && c.position.x > r.peak_x) || (P.x >= r.peak_x && c.position.x < r.peak_x);
        // Pushes the bonus away from the first accent: 5 columns off and across the peak adds 30 +
        // 40. The list has to be sorted again afterwards, as its order came from the old scores.
        c.score += std::min(dx, 8) * 6.0 - (dx < 3 ? 1000.0 : 0.0) + (other_side ? 40.0 : 0.0);
      }
      std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
      for (const Candidate& c : list) {
        if (std::abs(c.position.x - P.x) < 3) continue;
        if (attempt == 0 && c.position.y == P.y) continue;
        if (_next_to_taken(c.position) || !_is_wave_safe(c.position, crown)) continue;
        if (level != requested) log_info(format("Tree %d requested height=%d, resolved height=%d", r.index + 1, requested, level));
        _add_accent(c, crown, true);
        center_bonus_added_ = true;
        center_bonus_position_ = c.position;
        return;
      }
    }
  }
  log_warning("Tree wind center bonus accent was not added");
}

double TreeWindController::_time_to_next_process() const {
  // Infinity says that no frame is needed while nothing moves.
  if (wind_strength_ == WIND_NONE || accents_.empty()) return std::numeric_limits<double>::infinity();
  return std::max(0.0, phase_interval_ - phase_timer_);
}

// ---- frames and drawing -------------------------------------------------------------------------

void TreeWindController::_process(double delta) {
  if (wind_strength_ == WIND_NONE || accents_.empty()) return;
  phase_timer_ += delta;
  bool stepped = false;
  // A long frame can hold several steps, each with its own interval: 1.3 seconds against 0.5 and
  // then 0.6 makes two steps and carries 0.2 over. Subtracting instead of resetting keeps the
  // rhythm independent of the frame rate.
  while (phase_timer_ >= phase_interval_) {
    phase_timer_ -= phase_interval_;
    ++wave_step_;
    phase_interval_ = _draw_interval();
    stepped = true;
  }
  if (stepped) queue_redraw();
}

void TreeWindController::_draw(DrawContext& context) {
  // The analysis marks go beneath the accents and also show without wind. They mark base
  // positions, so an accent can be seen swaying inside its square.
  if (debug_draw_tree_analysis_) {
    for (const TreeRegion& r : tree_regions_) {
      context.draw_rect({r.x_start, 0, 1, 90}, Color{0.1f, 0.4f, 1.0f, 0.65f});
      context.draw_rect({r.x_end, 0, 1, 90}, Color{0.1f, 0.4f, 1.0f, 0.35f});
      context.draw_rect({r.peak_x - 1, r.peak_y - 1, 3, 3}, Color{1.0f, 0.2f, 0.2f, 0.9f});
    }
    for (const WindAccent& a : accents_) {
      Color c = a.height_level == 0 ? Color{1.0f, 0.9f, 0.1f, 0.9f}
                : a.height_level == 1 ? Color{1.0f, 0.45f, 0.05f, 0.92f}
                                      : Color{1.0f, 1.0f, 1.0f, 0.95f};
      if (a.is_center_bonus) c = c.lerp(Color{0.2f, 0.75f, 1.0f, 0.95f}, 0.45f);
      context.draw_rect({a.base_position.x - 1, a.base_position.y - 1, 3, 3}, c);
    }
  }
  if (wind_strength_ == WIND_NONE) return;
  for (const WindAccent& a : accents_) {
    const Point p = drawn_position(a, wave_step_);
    context.draw_rect({p.x, p.y, 1, 1}, a.color);
  }
}

// ---- status texts and the layout log ------------------------------------------------------------

std::string TreeWindController::get_canopy_x_range_text() const { return format("%d..%d", canopy_min_x_, canopy_max_x_); }

std::string TreeWindController::get_peak_xs_text() const {
  return join(tree_regions_, ",", [](const TreeRegion& r) { return std::to_string(r.peak_x); });
}

std::string TreeWindController::get_anchor_positions_text() const {
  return "[" + join(accents_, ", ", [](const WindAccent& a) { return format("(%d,%d)", a.base_position.x, a.base_position.y); }) + "]";
}

std::string TreeWindController::get_height_pattern_text() const {
  return join(height_pattern_, ",", [](int v) { return std::to_string(v); });
}

std::string TreeWindController::get_anchor_y_text() const {
  return join(accents_, ",", [](const WindAccent& a) { return std::to_string(a.base_position.y); });
}

int TreeWindController::get_unique_anchor_y_count() const {
  std::set<int> rows;
  for (const WindAccent& a : accents_) rows.insert(a.base_position.y);
  return static_cast<int>(rows.size());
}

// Shows the levels asked for, which can differ from those the accents ended up with.
std::string TreeWindController::get_region_height_levels_text() const {
  std::vector<int> levels;
  for (std::size_t i = 0; i < tree_regions_.size(); ++i) levels.push_back(_requested_level(static_cast<int>(i)));
  return join(levels, ",", [](int v) { return std::to_string(v); });
}

// The first accent of the centre crown that isn't the bonus is its primary one, since the filling
// accents are added later. Gives for example "1/2", or "1/none" without a bonus.
std::string TreeWindController::get_center_heights_text() const {
  const WindAccent* primary = nullptr;
  const WindAccent* bonus = nullptr;
  for (const WindAccent& a : accents_) {
    if (a.region_index != center_region_index_) continue;
    if (a.is_center_bonus) bonus = &a;
    else if (!primary) primary = &a;
  }
  if (!primary) return "none";
  return bonus ? format("%d/%d", primary->height_level, bonus->height_level) : format("%d/none", primary->height_level);
}

std::string TreeWindController::get_region_states_text() const {
  return join(tree_regions_, ",", [this](const TreeRegion& r) {
    // Reports the crown's shift in the wave: R right, L left, B at its base. An accent held back
    // by the canopy edge doesn't change the letter.
    const int s = region_shift(r.index, wave_step_);
    return std::string(s > 0 ? "R" : s < 0 ? "L" : "B");
  });
}

std::string TreeWindController::get_center_bonus_position_text() const {
  return center_bonus_added_ ? format("(%d,%d)", center_bonus_position_.x, center_bonus_position_.y) : "none";
}

// Crowns and the centre are printed counting from 1, so a centre of 0 in the log means that there
// was none.
void TreeWindController::_log_layout() const {
  log_info("Tree wind mode: traveling sway");
  log_info(format("Center region: %d", center_region_index_ + 1));
  log_info(format("Center bonus anchor: %s", get_center_bonus_position_text().c_str()));
  log_info(format("WIND HEIGHT PATTERN: %s", get_height_pattern_text().c_str()));
  log_info(format("WIND ANCHOR Y: %s", get_anchor_y_text().c_str()));
  log_info(format("WIND UNIQUE Y: %d", get_unique_anchor_y_count()));
  log_info(format("CENTER HEIGHTS: %s", get_center_heights_text().c_str()));
  log_info(format("Region phases: %s", get_region_states_text().c_str()));
  for (std::size_t i = 0; i < tree_regions_.size(); ++i) {
    const TreeRegion& r = tree_regions_[i];
    int sources = 0;
    for (const WindSource& s : wind_sources_) {
      const int x = static_cast<int>(std::floor(s.position.x));
      if (x >= r.x_start && x <= r.x_end) ++sources;
    }
    int selected = 0;
    for (const WindAccent& a : accents_) selected += a.region_index == r.index ? 1 : 0;
    log_info(format("Tree %d: x=%d..%d peak=(%d,%d) sources=%d selected accents=%d", r.index + 1, r.x_start, r.x_end,
                    r.peak_x, r.peak_y, sources, selected));
  }
  log_info(format("Wind anchors: %s", get_anchor_positions_text().c_str()));
}

}  // namespace sv::trees
