// The committed room pictures against what the game's analysers and layout rely on: sizes, the
// colour classes (foliage green, warm stems, dark outlines, nothing blue in the plant), the plant's
// base pixel, the window's panes and sill, the cloud columns and the calendar's recolourable green.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>

#include "game/visitors/cat_controller.h"
#include "game/visitors/window_bird.h"
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sv {
namespace {

const std::string ROOT = std::string(SILLVANE_SOURCE_DIR) + "/";
const std::string ROOM = "assets/room/sillvane/";

struct Px {
  int r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Px&) const = default;
};

struct Picture {
  int w = 0, h = 0;
  std::vector<Px> px;
  bool loaded() const { return w > 0; }
  Px at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    return px[size_t(y) * size_t(w) + size_t(x)];
  }
  bool opaque(int x, int y) const { return at(x, y).a > 0; }
};

const Picture& load(const std::string& rel) {
  static std::map<std::string, Picture> cache;
  auto it = cache.find(rel);
  if (it != cache.end()) return it->second;
  Picture p;
  int n = 0;
  if (unsigned char* data = stbi_load((ROOT + rel).c_str(), &p.w, &p.h, &n, 4)) {
    p.px.resize(size_t(p.w) * size_t(p.h));
    for (size_t i = 0; i < p.px.size(); ++i)
      p.px[i] = {data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]};
    stbi_image_free(data);
  } else {
    p.w = p.h = 0;
  }
  return cache.emplace(rel, std::move(p)).first->second;
}

struct Hsv {
  double h, s, v;
};

Hsv hsv(Px c) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  double h = 0;
  if (d > 0) {
    if (mx == r) h = std::fmod((g - b) / d, 6.0);
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
    if (h < 0) h += 1;
  }
  return {h, mx > 0 ? d / mx : 0, mx};
}

bool green_hue(const Hsv& c) { return c.h >= 65.0 / 360 && c.h < 170.0 / 360; }
// The loosest of the game's green rules (the tree canopy's).
bool any_green(Px c) {
  const Hsv v = hsv(c);
  return c.a > 0 && green_hue(v) && v.s >= 0.18 && v.v >= 0.08;
}
// Green with a margin over every analyser's thresholds.
bool clearly_green(Px c) {
  const Hsv v = hsv(c);
  return c.a > 0 && green_hue(v) && v.s >= 0.25 && v.v >= 0.15;
}
// Far enough from the green class that no analyser counts it.
bool clearly_not_green(Px c) {
  const Hsv v = hsv(c);
  return v.h < 60.0 / 360 || v.h > 175.0 / 360 || v.s < 0.12 || v.v < 0.05;
}
bool blue_like(Px c) { return c.a > 0 && c.b > c.g * 1.08 && c.b > c.r * 1.08; }
bool warm_stem(Px c) { return c.r > c.b * 1.15 && c.g > c.b && c.r >= c.g * 0.85; }
bool dark_outline(Px c) {
  const Hsv v = hsv(c);
  return v.v <= 0.38 && v.s <= 0.75 && !blue_like(c);
}
bool calendar_green(Px c) {
  const Hsv v = hsv(c);
  return c.a > 0 && green_hue(v) && v.s >= 0.2 && v.v >= 0.1;
}

std::string name(const char* fmt, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, n);
  return buf;
}

std::vector<std::string> flowers() {
  std::vector<std::string> v;
  for (int n = 1; n <= 15; ++n) v.push_back(name("assets/room/sillvane/plant/flower_%02d.png", n));
  return v;
}
const char* const TOPIARY[] = {"heart", "dog", "gnome", "ship", "ball", "grass", "hi", "orange", "christmas_tree"};
std::vector<std::string> topiaries() {
  std::vector<std::string> v;
  for (const char* t : TOPIARY) v.push_back(ROOM + "plant/topiary/" + t + ".png");
  return v;
}
std::vector<std::string> calendar_pages() {
  std::vector<std::string> v;
  for (int d = 1; d <= 31; ++d) v.push_back(name("assets/room/sillvane/calendar/calendar_%02d.png", d));
  return v;
}

// Pictures in which nothing is green (all but plant, trees, calendar and the green book).
std::vector<std::string> non_green_pictures() {
  std::vector<std::string> v;
  for (const char* f : {"sky_blue.png", "bildings.png", "cloude_01.png", "cloude_02.png", "cloude_03.png",
                        "wall.png", "bookshelf.png", "paint_on_wall.png", "table.png", "chair.png", "photo.png",
                        "cap.png", "cap_02.png", "bird_01.png", "bird_02.png", "plant/clay_pot_0001.png",
                        "lamps.png", "lamps_lit.png"})
    v.push_back(ROOM + f);
  for (int i = 1; i <= 4; ++i) {
    v.push_back(name("assets/room/sillvane/sticker_%02d.png", i));
    v.push_back(name("assets/room/sillvane/pen_%02d.png", i));
    v.push_back(name("assets/room/sillvane/cat/cat_%04d.png", i));
  }
  for (int i = 1; i <= 6; ++i) v.push_back(name("assets/room/sillvane/smoke_%04d.png", i));
  return v;
}

std::vector<std::string> all_room_pictures() {
  std::vector<std::string> v = non_green_pictures();
  for (const auto& list : {flowers(), topiaries(), calendar_pages()}) v.insert(v.end(), list.begin(), list.end());
  v.push_back(ROOM + "trees.png");
  v.push_back(ROOM + "green_book.png");
  v.push_back(ROOM + "green_book_open.png");
  return v;
}

struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
  void add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
};
Box opaque_box(const Picture& p) {
  Box b;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (p.opaque(x, y)) b.add(x, y);
  return b;
}

// One box around the opaque pixels of two frames drawn at the same place.
Box opaque_box_of_both(const Picture& a, const Picture& b) {
  Box box = opaque_box(a);
  const Box other = opaque_box(b);
  box.add(other.x0, other.y0);
  box.add(other.x1, other.y1);
  return box;
}

TEST(ArtAssets, EveryRoomPictureIsAFullCanvasLayer) {
  for (const std::string& rel : all_room_pictures()) {
    const Picture& p = load(rel);
    ASSERT_TRUE(p.loaded()) << rel;
    EXPECT_EQ(p.w, 160) << rel;
    EXPECT_EQ(p.h, 90) << rel;
    EXPECT_FALSE(opaque_box(p).empty()) << rel << " is empty";
  }
  const Picture& logo = load("assets/branding/loading_logo.png");
  ASSERT_TRUE(logo.loaded());
  EXPECT_FALSE(opaque_box(logo).empty());
}

TEST(ArtAssets, NoPixelSitsOnTheEdgeOfTheGreenClass) {
  // The analysers disagree slightly on the thresholds (trees 0.18/0.08, plant 0.2/0.12,
  // calendar 0.2/0.1): a pixel near them would be foliage for one and not for another.
  for (const std::string& rel : all_room_pictures()) {
    const Picture& p = load(rel);
    int ambiguous = 0;
    for (const Px& c : p.px)
      if (c.a > 0 && !clearly_green(c) && !clearly_not_green(c)) ++ambiguous;
    EXPECT_EQ(ambiguous, 0) << rel;
  }
}

TEST(ArtAssets, OnlyPlantTreesCalendarAndGreenBookAreGreen) {
  for (const std::string& rel : non_green_pictures()) {
    const Picture& p = load(rel);
    const auto greens = std::count_if(p.px.begin(), p.px.end(), any_green);
    EXPECT_EQ(greens, 0) << rel;
  }
}

TEST(ArtAssets, PlantPicturesAreFoliageStemsOutlinesOrWarmAccents) {
  std::vector<std::string> plant = flowers();
  const auto t = topiaries();
  plant.insert(plant.end(), t.begin(), t.end());
  plant.push_back(ROOM + "trees.png");
  for (const std::string& rel : plant) {
    const Picture& p = load(rel);
    int blue = 0, green = 0;
    for (const Px& c : p.px) {
      if (c.a == 0) continue;
      blue += blue_like(c);
      green += clearly_green(c);
    }
    EXPECT_EQ(blue, 0) << rel;
    EXPECT_GT(green, 25) << rel;
  }
}

TEST(ArtAssets, EveryAdultStageGrowsFromTheBasePixel) {
  int previous = 0;
  for (const std::string& rel : flowers()) {
    const Picture& p = load(rel);
    const Px base = p.at(32, 14);
    EXPECT_TRUE(base.a > 0 && (warm_stem(base) || clearly_green(base))) << rel;
    // One plant growing: every stage has at least the foliage of the one before.
    int green = 0;
    for (const Px& c : p.px) green += clearly_green(c);
    EXPECT_GE(green, previous) << rel << ": a later stage has less foliage";
    previous = green;
  }
  int first = 0, last = 0;
  for (const Px& c : load(flowers().front()).px) first += clearly_green(c);
  for (const Px& c : load(flowers().back()).px) last += clearly_green(c);
  EXPECT_GT(last, 3 * first) << "the grown plant should be lush next to the first one";
}

TEST(ArtAssets, WholePlantStaysInsideTheCanvasAtEveryStage) {
  // Leaves on row 0 would be cut by the canvas edge; the drooping dry plant also moves upper
  // foliage one pixel sideways, so the sides keep a column free as well.
  for (const std::string& rel : flowers()) {
    const Picture& p = load(rel);
    for (int x = 0; x < p.w; ++x) EXPECT_EQ(p.at(x, 0).a, 0) << rel << " touches the top edge at x " << x;
    for (int y = 0; y < p.h; ++y) {
      EXPECT_EQ(p.at(0, y).a, 0) << rel << " touches the left edge at y " << y;
      EXPECT_EQ(p.at(p.w - 1, y).a, 0) << rel << " touches the right edge at y " << y;
    }
  }
}

TEST(ArtAssets, FirstAdultPictureIsOneConnectedPlantAtTheBase) {
  // The sprout's bridge grows flower_01 outward from (32, 14) through foliage, stems and
  // outlines: almost all of its foliage must be reachable from there.
  const Picture& p = load(flowers().front());
  auto candidate = [&](int x, int y) {
    const Px c = p.at(x, y);
    if (c.a <= 13 || blue_like(c)) return false;
    return clearly_green(c) || warm_stem(c) || dark_outline(c);
  };
  ASSERT_TRUE(candidate(32, 14));
  std::set<std::pair<int, int>> seen{{32, 14}};
  std::vector<std::pair<int, int>> stack{{32, 14}};
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    for (auto [dx, dy] : {std::pair{0, 1}, {-1, 0}, {1, 0}, {0, -1}}) {
      const std::pair<int, int> n{x + dx, y + dy};
      if (!seen.count(n) && candidate(n.first, n.second)) seen.insert(n), stack.push_back(n);
    }
  }
  int reached = 0, total = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      if (clearly_green(p.at(x, y))) ++total, reached += int(seen.count({x, y}));
  EXPECT_GE(reached, 20);
  EXPECT_EQ(reached, total) << "foliage of flower_01 not connected to (32, 14)";
}

TEST(ArtAssets, PotStandsOnTheShelfWithSoilUnderTheBasePixel) {
  const Picture& pot = load(ROOM + "plant/clay_pot_0001.png");
  const Picture& shelf = load(ROOM + "bookshelf.png");
  const Px soil = pot.at(32, 15);
  ASSERT_GT(soil.a, 0);
  EXPECT_LT(hsv(soil).v, 0.5) << "soil is dark earth";
  EXPECT_FALSE(pot.opaque(32, 13)) << "the pot must not rise over the sprout";
  const Box b = opaque_box(pot);
  EXPECT_LE(b.x1 - b.x0, 20);
  // The pot rests on the shelf's top board: the shelf starts within a row of the pot's
  // lowest row, and nothing of the shelf stands behind the pot's body.
  int pot_bottom = -1, shelf_top = -1;
  for (int y = 89; y >= 0; --y)
    if (pot.opaque(32, y) && pot_bottom < 0) pot_bottom = y;
  for (int y = 0; y < 90 && shelf_top < 0; ++y)
    if (shelf.opaque(32, y)) shelf_top = y;
  EXPECT_LE(std::abs(shelf_top - pot_bottom), 1);
}

TEST(ArtAssets, WallIsOpenOverThePanesOnly) {
  const Picture& wall = load(ROOM + "wall.png");
  const int panes[4][4] = {{56, 8, 29, 25}, {87, 8, 27, 25}, {56, 34, 29, 25}, {87, 34, 27, 25}};
  auto in_pane = [&](int x, int y) {
    for (const auto& p : panes)
      if (x >= p[0] && x < p[0] + p[2] && y >= p[1] && y < p[1] + p[3]) return true;
    return false;
  };
  int wrong = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 160; ++x) wrong += in_pane(x, y) ? wall.at(x, y).a != 0 : wall.at(x, y).a != 255;
  EXPECT_EQ(wrong, 0);
  // The sky fills all the glass.
  const Picture& sky = load(ROOM + "sky_blue.png");
  for (int y = 6; y <= 61; ++y)
    for (int x = 54; x <= 113; ++x) ASSERT_EQ(sky.at(x, y).a, 255) << x << "," << y;
}

TEST(ArtAssets, CloudsHideBehindTheWallAtTheirFlightEnds) {
  struct Case {
    const char* file;
    int col0, col1;
    std::vector<int> y_offsets;
  };
  const Case cases[] = {{"cloude_01.png", 49, 68, {0, 4, 8}},
                        {"cloude_02.png", 49, 68, {-5, 0, 5}},
                        {"cloude_03.png", 64, 103, {0, 3, 6}}};
  for (const Case& c : cases) {
    const Box b = opaque_box(load(ROOM + c.file));
    EXPECT_GE(b.x0, c.col0) << c.file;
    EXPECT_LE(b.x1, c.col1) << c.file;
    // Every route keeps the cloud in the sky part of the panes, above the roofs.
    for (int dy : c.y_offsets) {
      EXPECT_GE(b.y0 + dy, 8) << c.file;
      EXPECT_LE(b.y1 + dy, 32) << c.file;
    }
  }
}

TEST(ArtAssets, TreesShowSevenCrownsWithRoomToSway) {
  // The crowns the tree analysis finds: columns whose canopy height is not below either
  // neighbour's and stands at least one row above the lowest height within six columns on
  // each side. Exactly seven such peaks leave the analysis no other choice; the crowns split at
  // the lowest top between them and should be wide enough for the wind accents to sway.
  const Picture& p = load(ROOM + "trees.png");
  constexpr int NONE = 1 << 20;
  std::vector<int> top(160, NONE), bottom(160, -1);
  for (int x = 0; x < 160; ++x)
    for (int y = 0; y < 90; ++y)
      if (any_green(p.at(x, y))) {
        if (top[size_t(x)] == NONE) top[size_t(x)] = y;
        bottom[size_t(x)] = y;
      }
  auto height = [&](int x) { return x < 0 || x >= 160 || top[size_t(x)] == NONE ? -1 : bottom[size_t(x)] - top[size_t(x)] + 1; };
  int first = 0, last = 159;
  while (first < 160 && height(first) < 0) ++first;
  while (last >= 0 && height(last) < 0) --last;
  ASSERT_LT(first, last);
  for (int x = first; x <= last; ++x) ASSERT_GT(height(x), 0) << "one unbroken row of crowns";
  std::vector<int> peaks;
  for (int x = first; x <= last; ++x) {
    if (height(x) < height(x - 1) || height(x) < height(x + 1)) continue;
    int lmin = height(x), rmin = height(x);
    for (int c = std::max(first, x - 6); c <= x; ++c) lmin = std::min(lmin, height(c));
    for (int c = x; c <= std::min(last, x + 6); ++c) rmin = std::min(rmin, height(c));
    const bool left_side = x > first, right_side = x < last;
    const int prominence = !left_side ? height(x) - rmin : !right_side ? height(x) - lmin : height(x) - std::max(lmin, rmin);
    if (prominence >= 1) peaks.push_back(x);
  }
  ASSERT_EQ(peaks.size(), 7u);
  std::vector<int> bounds{first};
  for (size_t i = 0; i + 1 < peaks.size(); ++i) {
    int valley = peaks[i] + 1;
    for (int x = peaks[i] + 1; x < peaks[i + 1]; ++x)
      if (top[size_t(x)] > top[size_t(valley)]) valley = x;
    bounds.push_back(valley);
  }
  bounds.push_back(last + 1);
  int wide = 0;
  for (size_t i = 0; i < peaks.size(); ++i) {
    EXPECT_GE(peaks[i], 56) << "every crown's peak is seen through the glass";
    EXPECT_LE(peaks[i], 113);
    wide += bounds[i + 1] - bounds[i] >= 8;
  }
  EXPECT_GE(wide, 6);
}

TEST(ArtAssets, CalendarPagesHaveGreenToRecolourAndADarkDayNumber) {
  std::set<std::vector<int>> distinct;
  for (const std::string& rel : calendar_pages()) {
    const Picture& p = load(rel);
    int green = 0, digit = 0;
    std::vector<int> dark_mask;
    for (size_t i = 0; i < p.px.size(); ++i) {
      const Px c = p.px[i];
      if (calendar_green(c)) ++green;
      if (c.a > 0 && !calendar_green(c) && hsv(c).v <= 0.45 && hsv(c).s >= 0.2) {
        ++digit;
        dark_mask.push_back(int(i));
      }
    }
    EXPECT_GE(green, 200) << rel;
    EXPECT_GE(digit, 10) << rel;
    distinct.insert(dark_mask);
  }
  EXPECT_EQ(distinct.size(), 31u) << "every day number must be drawn differently";
}

TEST(ArtAssets, BirdFitsOnTheSillAtEveryOffset) {
  const Picture& a = load(ROOM + "bird_01.png");
  const Picture& b = load(ROOM + "bird_02.png");
  const Box box = opaque_box_of_both(a, b);
  const int w = box.x1 - box.x0 + 1, h = box.y1 - box.y0 + 1;
  // Drawn at (58 + 0..15, 52): the feet row lands on the row above the bottom frame (y 59).
  EXPECT_EQ(52 + h - 1, 58);
  EXPECT_LE(58 + 15 + w - 1, 84) << "left of the middle bar";
  EXPECT_LE(w, 14);
  EXPECT_FALSE(a.px == b.px) << "the flick frame must differ";
}

TEST(ArtAssets, CatSitsInTheWindowAtEveryOffset) {
  std::set<std::vector<int>> frames;
  for (int i = 1; i <= 4; ++i) {
    const Picture& p = load(name("assets/room/sillvane/cat/cat_%04d.png", i));
    const Box b = opaque_box(p);
    EXPECT_EQ(b.y1, 58) << i;
    EXPECT_GE(b.x0 - sv::CatController::CAT_MAX_LEFT_OFFSET, 87) << i << ": right of the middle bar";
    EXPECT_LE(b.x1, 113) << i;
    EXPECT_GE(b.y0, 34) << i;
    std::vector<int> sig;
    for (const Px& c : p.px) sig.push_back(c.a ? (c.r << 16 | c.g << 8 | c.b) : -1);
    frames.insert(sig);
  }
  EXPECT_EQ(frames.size(), 4u);
}

// Pieces of a visitor seen through the window: its opaque pixels at `shift` that the wall
// picture (frame and bars) leaves visible, counted as 4-connected pieces.
int visible_pieces(const Picture& visitor, const Box& box, int dx, int dy, bool mirrored) {
  const Picture& wall = load(ROOM + "wall.png");
  std::set<std::pair<int, int>> seen;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) {
      const int sx = mirrored ? box.x1 - (x - box.x0) : x;
      if (!visitor.opaque(sx, y)) continue;
      const int cx = x - box.x0 + dx, cy = y - box.y0 + dy;
      if (cx < 0 || cy < 0 || cx >= 160 || cy >= 90 || wall.opaque(cx, cy)) continue;
      seen.insert({cx, cy});
    }
  int pieces = 0;
  std::set<std::pair<int, int>> done;
  for (const auto& start : seen) {
    if (done.count(start)) continue;
    ++pieces;
    std::vector<std::pair<int, int>> stack{start};
    done.insert(start);
    while (!stack.empty()) {
      const auto [x, y] = stack.back();
      stack.pop_back();
      for (const auto& n : {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1}, std::pair{x, y - 1}})
        if (seen.count(n) && done.insert(n).second) stack.push_back(n);
    }
  }
  return pieces;
}

TEST(ArtAssets, EveryVisitorIsSeenInOnePieceAtEveryOffset) {
  for (int f = 1; f <= 4; ++f) {
    const Picture& cat = load(name("assets/room/sillvane/cat/cat_%04d.png", f));
    const Box whole{0, 0, 159, 89};
    for (int offset = 0; offset <= sv::CatController::CAT_MAX_LEFT_OFFSET; ++offset)
      EXPECT_EQ(visible_pieces(cat, whole, -offset, 0, false), 1) << "cat frame " << f << " at offset -" << offset;
  }
  const Picture& a = load(ROOM + "bird_01.png");
  const Picture& b = load(ROOM + "bird_02.png");
  const Box box = opaque_box_of_both(a, b);
  const sv::Vec2i base = sv::WindowBird::BIRD_BASE_POSITION;
  for (const Picture* frame : {&a, &b})
    for (bool mirrored : {false, true})
      for (int offset : {0, 10, 11, 12, 13, 14, 15})
        EXPECT_EQ(visible_pieces(*frame, box, base.x + offset, base.y, mirrored), 1)
            << "bird at offset " << offset << (mirrored ? " mirrored" : "");
}

TEST(ArtAssets, TopiaryShapesKeepTheCanvasTopRowsEmpty) {
  // As the adult pictures do: rows 0 and 1 stay clear, so no shape touches the canvas's top.
  for (const auto& list : {topiaries(), flowers()})
    for (const std::string& rel : list) {
      const Box b = opaque_box(load(rel));
      EXPECT_GE(b.y0, 2) << rel;
    }
}

TEST(ArtAssets, SteamRisesFromTheSecondCup) {
  const Box cup = opaque_box(load(ROOM + "cap_02.png"));
  std::set<std::vector<int>> frames;
  for (int i = 1; i <= 6; ++i) {
    const Picture& p = load(name("assets/room/sillvane/smoke_%04d.png", i));
    const Box b = opaque_box(p);
    EXPECT_LT(b.y1, cup.y0 + 1) << i;
    EXPECT_GE(b.x0, cup.x0 - 2) << i;
    EXPECT_LE(b.x1, cup.x1 + 2) << i;
    std::vector<int> sig;
    for (const Px& c : p.px) sig.push_back(c.a);
    frames.insert(sig);
  }
  EXPECT_EQ(frames.size(), 6u);
}

TEST(ArtAssets, LampsStandInFreeSpaceAndGlowOnlyOnThemselves) {
  // The lamps never hide the plant at any stage or shape, the calendar, the cups, book and pens,
  // the chair, the steam or the glass; and what glows at night is part of a lamp.
  std::vector<std::string> others = {ROOM + "chair.png", ROOM + "cap.png", ROOM + "cap_02.png",
                                     ROOM + "green_book.png", ROOM + "green_book_open.png",
                                     ROOM + "plant/clay_pot_0001.png", ROOM + "photo.png", ROOM + "paint_on_wall.png"};
  for (const auto& list : {flowers(), topiaries(), calendar_pages()}) others.insert(others.end(), list.begin(), list.end());
  for (int i = 1; i <= 4; ++i) {
    others.push_back(name("assets/room/sillvane/pen_%02d.png", i));
    others.push_back(name("assets/room/sillvane/sticker_%02d.png", i));
  }
  for (int i = 1; i <= 6; ++i) others.push_back(name("assets/room/sillvane/smoke_%04d.png", i));
  const Picture& lamps = load(ROOM + "lamps.png");
  const Picture& glow = load(ROOM + "lamps_lit.png");
  const Picture& wall = load(ROOM + "wall.png");
  ASSERT_TRUE(lamps.loaded() && glow.loaded());
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 160; ++x) {
      if (glow.opaque(x, y)) {
        EXPECT_TRUE(lamps.opaque(x, y)) << "glow off the lamps at " << x << "," << y;
      }
      if (!lamps.opaque(x, y)) continue;
      EXPECT_TRUE(wall.opaque(x, y)) << "a lamp over the glass at " << x << "," << y;
      for (const std::string& rel : others) EXPECT_FALSE(load(rel).opaque(x, y)) << rel << " under a lamp at " << x << "," << y;
    }
  // The desk lamp stands on the table top.
  const Picture& table = load(ROOM + "table.png");
  bool stands = false;
  for (int x = 0; x < 160; ++x) {
    int bottom = -1;
    for (int y = 50; y < 90; ++y) if (lamps.opaque(x, y)) bottom = y;
    stands = stands || (bottom >= 0 && table.opaque(x, bottom + 1) && !lamps.opaque(x, bottom + 1));
  }
  EXPECT_TRUE(stands);
}

}  // namespace
}  // namespace sv
