/*
 * Checks how a tree picture is turned into monthly scenery and moved by wind. TreeSeasonRenderer
 * finds canopy pixels, splits them into crowns, tints them and places blossoms; the resulting
 * TreeAnalysis is what TreeWindController is configured with before _process steps its accents.
 * Simple drawn crowns give exact expected numbers, while the shipped pictures are used for crown
 * counts, accent spacing and colour contrast against the daylight view. Layout and timing come
 * from seeds, so the tests compare repeated runs and check limits over several seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/trees/tree_season_renderer.h"
#include "game/trees/tree_wind_controller.h"

namespace sv::trees {
namespace {

// Shared by the tests that read real assets, with paths relative to the source directory.
const ResourceLoader shipped(SILLVANE_SOURCE_DIR);

// Counts a diagonal step as one, so a distance above 1 means two pixels share neither a side nor a
// corner: (3,4) and (4,5) are 1 apart and touch, (3,4) and (5,4) are 2 apart and do not.
int chebyshev(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Captures log lines while it is in scope. It must be declared before the call whose output is
// wanted, and only one can be active at a time, since the destructor clears the sink instead of
// restoring an earlier one.
struct LogCapture {
  LogCapture() {
    set_log_sink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { set_log_sink(nullptr); }
  bool contains(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  std::vector<std::string> lines;
};

// A green picture of `crowns` round-topped crowns side by side (touching).
Image synthetic_trees(int crowns, int crown_width = 12) {
  Image image(160, 90);
  const Color green = Color::from_hex("#3e7f48");
  for (int c = 0; c < crowns; ++c) {
    const int x0 = 10 + c * crown_width;
    for (int x = x0; x < x0 + crown_width; ++x) {
      // The distance from the middle column lowers the top of the crown. At width 12 the first
      // crown spans columns 10 to 21, peaks at column 16 in row 40 and begins at row 46 on its
      // left edge. This gives each crown one clear peak and a valley where it meets the next.
      const int d = std::abs(x - (x0 + crown_width / 2));
      for (int y = 40 + d; y < 70; ++y) image.set_pixel(x, y, green);
    }
  }
  return image;
}

TEST(TreeSeasonRenderer, CanopyDetectionBounds) {
  // The rows sit on the limits: hue 170° is already out, also when it comes from 8-bit components,
  // while hue 65° with saturation 0.18 and value 0.08 is still in. Going down to saturation 0.17
  // or value 0.07 fails, and so does a green pixel with zero alpha.
  const struct {
    Color color;
    bool canopy;
  } cases[] = {{Color::from_hsv(170.0f / 360.0f, 0.8f, 0.8f), false},
               {Color::from_rgba8(0, 204, 170), false},  // hue exactly 170° from 8-bit components
               {Color::from_hsv(65.0f / 360.0f, 0.18f, 0.08f), true},
               {Color::from_hsv(100.0f / 360.0f, 0.17f, 0.8f), false},
               {Color::from_hsv(100.0f / 360.0f, 0.5f, 0.07f), false},
               {Color(0.3f, 0.6f, 0.3f, 0.0f), false},
               {Color::from_hex("#3e7f48"), true}};
  for (const auto& c : cases) EXPECT_EQ(TreeSeasonRenderer::is_canopy_pixel(c.color), c.canopy) << c.color.to_hex();
}

TEST(TreeSeasonRenderer, MonthTintWinterShadowsAndSummerBrightness) {
  const Color bright = Color::from_hsv(0.3f, 0.6f, 1.0f, 0.5f);
  const Color dark = Color::from_hsv(0.3f, 0.6f, 0.08f, 1.0f);
  // Months count from zero, so these are January, February and December.
  for (int winter : {0, 1, 11}) {
    // A pixel of full brightness takes the month's colour exactly and keeps its own alpha of 0.5.
    const Color top = TreeSeasonRenderer::tint_canopy_pixel(bright, winter);
    EXPECT_TRUE(top.is_equal_approx(Color(TreeSeasonRenderer::get_month_color(winter).r, TreeSeasonRenderer::get_month_color(winter).g,
                                          TreeSeasonRenderer::get_month_color(winter).b, 0.5f)))
        << winter << " " << top.to_hex();
    // Dark pixels end in the same shadow colour in all three winter months, whatever the month's
    // own colour is.
    EXPECT_EQ(TreeSeasonRenderer::tint_canopy_pixel(dark, winter).to_hex(), "#789bb1") << winter;
  }
  float h, s, v, mh, ms, mv;
  // Outside winter the source brightness scales the result, so an input of value 1.0 shows the
  // strongest tint: the month's hue, with saturation times 1.1 and value times 1.18, both capped
  // at 1.
  TreeSeasonRenderer::tint_canopy_pixel(bright, 6).to_hsv(h, s, v);
  TreeSeasonRenderer::get_month_color(6).to_hsv(mh, ms, mv);
  EXPECT_NEAR(h, mh, 1e-3);
  EXPECT_NEAR(s, std::min(1.0f, ms * 1.1f), 2e-3);
  EXPECT_NEAR(v, std::min(1.0f, mv * 1.18f), 2e-3);
  EXPECT_EQ(TreeSeasonRenderer::get_season_name(11), "WINTER");
  EXPECT_EQ(TreeSeasonRenderer::get_season_name(8), "AUTUMN");
}

TEST(TreeSeasonRenderer, BlossomsOnlyInSpringNeverTouchingAndSeeded) {
  const Image source = synthetic_trees(9);
  for (int month = 0; month < 12; ++month) {
    // The picture and seed stay fixed, so the month alone decides whether blossoms appear.
    const TreeAnalysis a = TreeSeasonRenderer::build_from_image(source, month, 5);
    if (!TreeSeasonRenderer::is_blossom_month(month)) {
      EXPECT_EQ(a.blossom_count, 0) << month;
      continue;
    }
    EXPECT_GT(a.blossom_count, 0);
    EXPECT_LE(a.blossom_count, 48);
    // At the height of spring there must be at least as many blossoms as the nine crowns drawn
    // above.
    if (month == 3) {
      EXPECT_GE(a.blossom_count, 9);
    }
    // Compares each pair once and demands a free pixel between blossoms, diagonals included.
    for (std::size_t i = 0; i < a.blossoms.size(); ++i)
      for (std::size_t j = i + 1; j < a.blossoms.size(); ++j) EXPECT_GT(chebyshev(a.blossoms[i], a.blossoms[j]), 1);
  }
  // The same month and seed must repeat the layout exactly, or blossoms would jump whenever the
  // picture is rebuilt. Another seed must move them.
  const auto again = TreeSeasonRenderer::build_from_image(source, 3, 5).blossoms;
  EXPECT_EQ(again, TreeSeasonRenderer::build_from_image(source, 3, 5).blossoms);
  EXPECT_NE(again, TreeSeasonRenderer::build_from_image(source, 3, 6).blossoms);

  // A canopy too sparse for nine separate places paints as many as fit.
  Image sparse(160, 90);
  // In a row of three pixels, columns 20 and 22 are two apart and both fit, while column 21 would
  // touch either of them.
  for (int x = 20; x < 23; ++x) sparse.set_pixel(x, 40, Color::from_hex("#3e7f48"));
  EXPECT_EQ(TreeSeasonRenderer::build_from_image(sparse, 3, 1).blossom_count, 2);
}

TEST(TreeSeasonRenderer, CrownsSplitAtGapsAndValleys) {
  Image image(160, 90);
  const Color green = Color::from_hex("#3e7f48");
  // Width 15 gives a symmetric crown: the one at 20 peaks at column 27 in row 40, and both of its
  // edges begin at row 47.
  auto crown = [&](int x0, int w) {
    for (int x = x0; x < x0 + w; ++x)
      for (int y = 40 + std::abs(x - (x0 + w / 2)); y < 60; ++y) image.set_pixel(x, y, green);
  };
  crown(20, 15);  // 20..34
  crown(45, 15);  // 45..59, a gap 35..44 from the first
  crown(60, 15);  // touches the second
  const TreeAnalysis a = TreeSeasonRenderer::build_from_image(image, 6, 0);
  ASSERT_EQ(a.tree_regions.size(), 3u);
  EXPECT_EQ(a.tree_regions[0].x_start, 20);
  // A gap is shared at its middle: the empty columns begin at 35 and the next crown at 45, so the
  // border is column 40 and the first region ends at 39. The outer edges, 20 and 74, stay at the
  // crowns themselves.
  EXPECT_EQ(a.tree_regions[1].x_start, (35 + 45) / 2);
  EXPECT_EQ(a.tree_regions[0].x_end, (35 + 45) / 2 - 1);
  // Touching crowns split at the lowest smoothed top between their peaks.
  EXPECT_TRUE(a.tree_regions[2].x_start == 59 || a.tree_regions[2].x_start == 60) << a.tree_regions[2].x_start;
  EXPECT_EQ(a.tree_regions[2].x_end, 74);
  // Peaks closer than six columns would count as one crown. Those drawn here are 15 apart.
  for (std::size_t i = 0; i + 1 < a.tree_regions.size(); ++i)
    EXPECT_GE(a.tree_regions[i + 1].peak_x - a.tree_regions[i].peak_x, 6);

  // A picture without canopy gives empty results even in a blossom month, not an error.
  const TreeAnalysis none = TreeSeasonRenderer::build_from_image(Image(160, 90), 3, 0);
  EXPECT_TRUE(none.tree_regions.empty());
  EXPECT_TRUE(none.wind_sources.empty());
  EXPECT_EQ(none.blossom_count, 0);
}

TEST(TreeSeasonRenderer, ShippedTreesMakeSevenCrownsAndTheCacheKeepsMonths) {
  LogCapture log;
  TreeMonthCache cache;
  const TreeAnalysis& july = cache.get(shipped, 6, 7);
  // The log and peak checks below mean little without a picture, so a missing one ends the test
  // here.
  ASSERT_NE(july.texture, nullptr);
  EXPECT_EQ(july.tree_peak_count, 7);
  EXPECT_TRUE(log.contains("Trees analysis:\n- image size: 160x90"));
  EXPECT_TRUE(log.contains("- tree regions: 7"));
  EXPECT_TRUE(log.contains("Trees palette sample: #"));
  // The seed comes first, then the month padded to two digits, so one cache can hold several seeds
  // side by side.
  EXPECT_EQ(TreeMonthCache::key(3, 7), "7_03");
  // Forgets the first build's lines, so a later "Trees analysis" can only come from a new build.
  log.lines.clear();
  cache.get(shipped, 6, 7);
  EXPECT_FALSE(log.contains("Trees analysis"));  // the same month is not rebuilt
  cache.get(shipped, 7, 7);
  EXPECT_TRUE(log.contains("Trees analysis"));
  EXPECT_EQ(cache.size(), 2u);
}

// What the room's seeds mean on screen: a year keeps one layout of accents (every day, either
// wind), years differ, and the pace of the sway changes from day to day.
TEST(TreeWindController, TheLayoutIsTheYearsAndThePaceTheDays) {
  TreeMonthCache cache;
  const TreeAnalysis& a = cache.get(shipped, 6, 0);
  // The layout seed takes the year alone, while the timing seed also takes the day and strength.
  // That split is what lets the pace vary while the accents stay in place.
  auto configured = [&](TreeWindController& wind, int64_t year_seed, int day, int strength) {
    wind.configure(a, strength, TreeWindController::DIRECTION_LEFT_TO_RIGHT, TreeWindController::layout_seed_for(year_seed),
                   TreeWindController::timing_seed_for(year_seed, day, strength));
  };
  auto paces = [](TreeWindController& wind) {
    std::vector<double> intervals;
    // Processing exactly one interval ends the current step, so the next reading is the interval
    // of the following step. Eight readings make an accidental match between two days unlikely.
    for (int step = 0; step < 8; ++step) {
      intervals.push_back(wind.get_phase_interval());
      wind._process(wind.get_phase_interval());
    }
    return intervals;
  };
  std::vector<std::string> layouts;
  std::vector<std::string> heights;  // which crowns carry their accent high, per year
  // Covers a negative seed and one too large for 32 bits, whose low 32 bits alone would read as 5.
  for (int64_t year_seed : {int64_t{9}, int64_t{123456789}, int64_t{-5}, (int64_t{1} << 40) + 5}) {
    std::string layout;
    std::vector<double> previous_paces;
    int pace_changes = 0;
    for (int day : {0, 1, 100, 359}) {
      for (int strength : {TreeWindController::WIND_LIGHT, TreeWindController::WIND_MEDIUM}) {
        TreeWindController wind;
        configured(wind, year_seed, day, strength);
        const std::string anchors = wind.get_anchor_positions_text() + " " + wind.get_region_height_levels_text();
        // The first of the eight day and strength pairs sets the reference, and the rest must
        // match it.
        if (layout.empty()) {
          layout = anchors;
          heights.push_back(wind.get_region_height_levels_text());
        }
        EXPECT_EQ(anchors, layout) << "year " << year_seed << " day " << day << " strength " << strength;
        // The crowns stand at more than one height, never in a flat line.
        EXPECT_GE(wind.get_unique_anchor_y_count(), 2) << year_seed;
        // Light wind has longer intervals than medium, so comparing across strengths would count a
        // change that has nothing to do with the day.
        if (strength != TreeWindController::WIND_MEDIUM) continue;
        const std::vector<double> now = paces(wind);
        if (!previous_paces.empty() && now != previous_paces) ++pace_changes;
        previous_paces = now;
      }
    }
    // Four days give three comparisons in a row, and each must show a new pace.
    EXPECT_EQ(pace_changes, 3) << "year " << year_seed;
    layouts.push_back(layout);
  }
  // std::unique removes only neighbouring duplicates, so the list is sorted first. Three different
  // layouts out of four years are enough, which leaves room for one coincidence.
  std::sort(layouts.begin(), layouts.end());
  EXPECT_GE(std::unique(layouts.begin(), layouts.end()) - layouts.begin(), 3);
  std::sort(heights.begin(), heights.end());
  EXPECT_GE(std::unique(heights.begin(), heights.end()) - heights.begin(), 3);
}

TEST(TreeWindController, RegionStatesTravelWithTheWind) {
  const TreeAnalysis a = TreeSeasonRenderer::build_from_image(synthetic_trees(7), 6, 0);
  ASSERT_EQ(a.tree_regions.size(), 7u);
  const struct {
    int direction;
    // The pattern B,L,B,R moves one crown per step in the wind's direction: from left to right,
    // the first six letters of a step become the last six of the next. It repeats every four
    // crowns, so after two steps both directions look alike and step 1 is the one that tells them
    // apart.
    std::vector<std::string> states;  // at wave steps 0, 1, 2
  } cases[] = {{TreeWindController::DIRECTION_LEFT_TO_RIGHT, {"B,L,B,R,B,L,B", "R,B,L,B,R,B,L", "B,R,B,L,B,R,B"}},
               {TreeWindController::DIRECTION_RIGHT_TO_LEFT, {"B,L,B,R,B,L,B", "L,B,R,B,L,B,R", "B,R,B,L,B,R,B"}}};
  for (const auto& c : cases) {
    TreeWindController wind;
    wind.configure(a, TreeWindController::WIND_MEDIUM, c.direction, 0, 1);
    for (std::size_t step = 0; step < c.states.size(); ++step) {
      EXPECT_EQ(wind.get_wave_step(), static_cast<int>(step));
      EXPECT_EQ(wind.get_region_states_text(), c.states[step]) << c.direction << " step " << step;
      // Read before _process, as this is the length of the step now running. Passing exactly that
      // time must advance the wave by one.
      const double interval = wind.get_phase_interval();
      EXPECT_GE(interval, 0.45);
      EXPECT_LE(interval, 0.7);
      wind._process(interval);
    }
  }
}

TEST(TreeWindController, ShippedTreesGetTenToFourteenAccentsThatNeverTouch) {
  TreeMonthCache cache;
  const TreeAnalysis& a = cache.get(shipped, 6, 0);
  for (int64_t seed : {int64_t{0}, int64_t{9}, int64_t{123456789}, (int64_t{1} << 40) + 5}) {
    for (int strength : {TreeWindController::WIND_LIGHT, TreeWindController::WIND_MEDIUM}) {
      // Created before configure, which writes the wind mode line checked below.
      LogCapture log;
      TreeWindController wind;
      wind.configure(a, strength, 0, TreeWindController::layout_seed_for(seed), TreeWindController::timing_seed_for(seed, 3, strength));
      EXPECT_GE(wind.get_accent_count(), 10) << seed;
      EXPECT_LE(wind.get_accent_count(), 14) << seed;
      EXPECT_EQ(wind.get_active_tree_region_count(), 7);
      EXPECT_TRUE(wind.has_center_bonus_accent());
      EXPECT_TRUE(log.contains("Tree wind mode: traveling sway"));
      const auto& accents = wind.get_accents();
      // A pattern that repeats every four crowns and moves one crown per step comes round after
      // four steps, so these cover a full cycle.
      for (int step = 0; step < 4; ++step) {
        for (std::size_t i = 0; i < accents.size(); ++i) {
          // The drawn position shifts with the sway, so the base position alone would not show
          // that an accent stays on the leaves.
          EXPECT_TRUE(a.canopy_pixel_set.contains(wind.drawn_position(accents[i], step)));
          for (std::size_t j = i + 1; j < accents.size(); ++j)
            EXPECT_GT(chebyshev(wind.drawn_position(accents[i], step), wind.drawn_position(accents[j], step)), 1)
                << "seed " << seed << " step " << step;
        }
      }
      // The centre bonus sits at least three columns from its crown's first accent.
      const WindAccent* primary = nullptr;
      const WindAccent* bonus = nullptr;
      // The first accent of the centre crown that is not the bonus, in list order, serves as the
      // one to measure from.
      for (const WindAccent& acc : accents) {
        if (acc.region_index != wind.get_center_region_index()) continue;
        if (acc.is_center_bonus) bonus = &acc;
        else if (!primary) primary = &acc;
      }
      // Both pointers are dereferenced next, so a missing accent has to end the test here.
      ASSERT_TRUE(primary && bonus);
      EXPECT_GE(std::abs(bonus->base_position.x - primary->base_position.x), 3);
    }
  }
}

TEST(TreeWindController, RedrawsAtSwayStepsOnly) {
  SceneTree tree;
  auto root = std::make_unique<Node>("Room");
  // The root owns the controller and the tree then takes the root, so this pointer stays usable
  // after the move for as long as the tree keeps that scene.
  auto* wind = root->create_child<TreeWindController>();
  tree.set_current_scene(std::move(root));
  // The analysis is a temporary that ends with this statement, so the frames below run without it.
  wind->configure(TreeSeasonRenderer::build_from_image(synthetic_trees(7), 6, 0), TreeWindController::WIND_LIGHT, 0, 0, 1);
  const double interval = wind->get_phase_interval();
  EXPECT_GE(interval, 0.9);
  EXPECT_LE(interval, 1.2);
  // Clears requests made during setup, so the flag reflects only the frames that follow.
  tree.clear_redraw();
  tree.process_frame(interval * 0.9);
  EXPECT_FALSE(tree.needs_redraw());
  EXPECT_EQ(wind->get_wave_step(), 0);
  // 0.9 and 0.2 add up to 1.1 intervals, which is past the first step. The redraw must come with
  // that step and not with each frame.
  tree.process_frame(interval * 0.2);
  EXPECT_TRUE(tree.needs_redraw());
  EXPECT_EQ(wind->get_wave_step(), 1);
}

TEST(TreeWindController, NoWindNoAccents) {
  const TreeAnalysis a = TreeSeasonRenderer::build_from_image(synthetic_trees(7), 6, 0);
  TreeWindController wind;
  wind.configure(a, TreeWindController::WIND_NONE, 0, 0, 0);
  EXPECT_EQ(wind.get_accent_count(), 0);
  // Five seconds is far beyond the longest interval allowed for light wind, yet without wind the
  // wave must not advance.
  wind._process(5.0);
  EXPECT_EQ(wind.get_wave_step(), 0);
  LogCapture log;
  // Wind with no crowns, sources or canopy must configure to nothing instead of failing.
  wind.configure({}, {}, CanopySet(), TreeWindController::WIND_LIGHT, 0, 0, 0);
  EXPECT_EQ(wind.get_accent_count(), 0);
}

// The window's view by day as the room stacks it: sky, buildings, then the month's trees.
Image daylight_view(const Image& trees) {
  // Works on its own copy of the sky, so the loaded texture stays unchanged for later calls.
  Image view = shipped.load_texture("assets/room/sillvane/sky_blue.png")->image();
  const Image buildings = shipped.load_texture("assets/room/sillvane/bildings.png")->image();
  for (const Image* layer : {&buildings, &trees})
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 160; ++x) {
        const Color c = layer->get_pixel(x, y);
        // The layer's alpha is the blend weight: an opaque pixel replaces what lies below, one at
        // 0.5 gives the average. Buildings have to go first, or they would cover the trees.
        if (c.a > 0.0f) view.set_pixel(x, y, view.get_pixel(x, y).lerp(c, c.a));
      }
  return view;
}

TEST(TreeSeasonRenderer, SpringBlossomsStandOutFromWhatSurroundsThem) {
  // Each blossom differs clearly from the pixels beside it in the daylight view (leaves and the
  // walls behind the crown tops), in every blossom month and for several saves.
  for (int month : {2, 3, 4})
    for (int64_t seed : {1, 1234567, 99}) {
      const TreeAnalysis a = TreeSeasonRenderer::build_month_texture(shipped, month, seed);
      ASSERT_GT(a.blossom_count, 0);
      const Image view = daylight_view(a.image);
      // Kept as coordinate pairs for quick lookup, so that a blossom is measured against its
      // surroundings and not against another blossom.
      std::set<std::pair<int, int>> blossoms;
      for (const Point& p : a.blossoms) blossoms.insert({p.x, p.y});
      for (const Point& p : a.blossoms) {
        const Color c = view.get_pixel(p.x, p.y);
        // Starts at the largest difference two channels can have and falls to that of the most
        // similar neighbour, so one weak side is enough to fail.
        float weakest = 1.0f;
        std::string against;
        for (const Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
          if (blossoms.count({p.x + d.x, p.y + d.y})) continue;
          const Color n = view.get_pixel(p.x + d.x, p.y + d.y);
          // The difference is that of the channel that differs most: gaps of 0.40, 0.05 and 0.10
          // count as 0.40.
          const float diff = std::max({std::abs(c.r - n.r), std::abs(c.g - n.g), std::abs(c.b - n.b)});
          if (diff < weakest) {
            weakest = diff;
            against = n.to_hex();
          }
        }
        EXPECT_GE(weakest, 0.16f) << "blossom " << c.to_hex() << " at " << p.x << "," << p.y << " against " << against
                                  << ", month " << month << " seed " << seed;
      }
    }
}

float largest_channel_gap(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(TreeSeasonRenderer, CrownTopsStandInFrontOfCoolWallsThatTheBlossomsStandOutFrom) {
  // Behind the crowns' upper outline the window shows cool walls, never pink or beige ones; and
  // wherever a spring blossom lands it differs clearly from the wall behind it and the leaves
  // beside it, over many saves.
  const Image city = daylight_view(Image(160, 90));
  const Image wall = shipped.load_texture("assets/room/sillvane/wall.png")->image();
  // True where the wall picture is fully transparent, so the view shows through. The range is
  // tested first, which keeps get_pixel inside the picture.
  auto seen = [&wall](int x, int y) { return x >= 0 && y >= 0 && x < 160 && y < 90 && wall.get_pixel(x, y).a == 0.0f; };
  // The margin of 0.02 lets near-neutral greys pass as cool.
  auto warm = [](const Color& c) { return c.r > c.b + 0.02f; };

  // A summer month is enough to find the outline, since only the canopy's shape is needed here.
  const TreeAnalysis summer = TreeSeasonRenderer::build_month_texture(shipped, 6, 1);
  const CanopySet& canopy = summer.canopy_pixel_set;
  int columns = 0;
  for (int x = 0; x < 160; ++x) {
    int top = -1;
    // Stops at the first canopy row from above. A column without canopy keeps -1 and is skipped,
    // as is one whose top is hidden by the wall.
    for (int y = 0; y < 90 && top < 0; ++y) if (canopy.contains(x, y)) top = y;
    if (top < 0 || !seen(x, top)) continue;
    ++columns;
    // Two rows up (within the pane: the glass above a bar is another view) and two down.
    int from = top;
    while (from > top - 2 && seen(x, from - 1)) --from;
    // With the top at row 30, clear glass at row 29 and a bar at row 28, the walk upwards stops at
    // 29 and rows 29 to 32 are checked.
    for (int y = from; y <= top + 2; ++y) {
      EXPECT_FALSE(warm(city.get_pixel(x, y))) << city.get_pixel(x, y).to_hex() << " behind the crown top at " << x << "," << y;
    }
  }
  // Guards the loop above: if nearly all columns were skipped, it would pass without having tested
  // anything.
  EXPECT_GE(columns, 50) << "the crowns fill the glass from side to side";

  for (int month : {2, 3, 4})
    for (int64_t seed = 1; seed <= 20; ++seed) {
      // Three months with twenty seeds each give sixty layouts, spread out by the factor 7777.
      const TreeAnalysis a = TreeSeasonRenderer::build_month_texture(shipped, month, seed * 7777);
      for (const Point& p : a.blossoms) {
        const Color blossom = a.image.get_pixel(p.x, p.y);
        // Compares with the city at the blossom's own pixel, as though its crown were not there,
        // so the contrast with the wall does not depend on the leaves around it.
        EXPECT_GE(largest_channel_gap(blossom, city.get_pixel(p.x, p.y)), 0.2f)
            << blossom.to_hex() << " on " << city.get_pixel(p.x, p.y).to_hex() << " at " << p.x << "," << p.y;
        for (const Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
          const Point n{p.x + d.x, p.y + d.y};
          if (!seen(n.x, n.y)) continue;
          // A neighbour counts as leaf only if it is canopy and holds no blossom. Its colour then
          // comes from the month's own picture, otherwise from the city behind.
          const bool leaf = a.canopy_pixel_set.contains(n) &&
                            std::none_of(a.blossoms.begin(), a.blossoms.end(), [&](const Point& b) { return b.x == n.x && b.y == n.y; });
          const Color beside = leaf ? a.image.get_pixel(n.x, n.y) : city.get_pixel(n.x, n.y);
          // Leaves may be closer in colour than walls, so their limit is 0.16 instead of 0.2.
          EXPECT_GE(largest_channel_gap(blossom, beside), leaf ? 0.16f : 0.2f)
              << blossom.to_hex() << " beside " << beside.to_hex() << " at " << n.x << "," << n.y << ", month " << month;
        }
      }
    }
}

}  // namespace
}  // namespace sv::trees
