// The room's picture as a player sees it, composed from the running room: clouds behind the city,
// the real date on the wall calendar, a crumbling plant that lands on the shelf, the sprout lit
// again by a wipe, the plant pictures' warnings, and the lit city and warm light of the night.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/strings.h"
#include "engine/render/compositor.h"
#include "engine/render/sprite.h"
#include "engine/resources/resource_loader.h"
#include "game/lighting/city_window_lights.h"
#include "game/lighting/lighting_module.h"
#include "game/lighting/room_warm_light.h"
#include "game/plant_view/plant_death_controller.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using lighting::CityWindowLights;
using lighting::RoomWarmLight;

const ResourceLoader shipped(SILLVANE_SOURCE_DIR);

Image compose(test::RoomHarness& h) {
  Compositor compositor;
  Image canvas;
  compositor.compose_canvas(h.tree().root(), canvas);
  return canvas;
}

// Starts once to make a save, edits it with `edits` (regex, replacement), starts again at `now`.
RoomDirector& start_with_save_edits(test::RoomHarness& h, const char* first, const char* now,
                                    const std::vector<std::pair<std::string, std::string>>& edits) {
  h.set_now(first);
  h.start();
  h.close();
  h.edit_save(edits);
  h.set_now(now);
  return h.start();
}

TEST(RoomPicture, CloudsPassBehindTheCityAndTheTrees) {
  // A cloudy noon (year seed 1001 makes 2026-07-14 cloudy): the clouds are in view. Moved across
  // the window, a cloud changes the picture only where no building or tree stands in front.
  test::RoomHarness h;
  RoomDirector& room = start_with_save_edits(h, "2026-07-14T12:00", "2026-07-14T12:00", {{"year_seed=[0-9-]+", "year_seed=1001"}});
  ASSERT_EQ(room.context().view.weather, lighting::WeatherMode::CLOUDY);
  const Image& city = shipped.load_texture("assets/room/sillvane/bildings.png")->image();
  const Image& trees = shipped.load_texture("assets/room/sillvane/trees.png")->image();
  std::vector<Sprite*> clouds;
  for (const char* name : {"Layers/Cloud01", "Layers/Cloud02", "Layers/Cloud03"}) clouds.push_back(room.get_node_as<Sprite>(name));
  for (Sprite* c : clouds) ASSERT_NE(c, nullptr);
  for (Sprite* c : clouds) c->hide();
  const Image bare = compose(h);
  int cloud_pixels = 0;
  for (Sprite* cloud : clouds) {
    cloud->show();
    for (int x = -60; x <= 70; x += 10) {
      cloud->set_position({static_cast<float>(x), cloud->get_position().y});
      const Image with = compose(h);
      for (int y = 0; y < 90; ++y)
        for (int px = 0; px < 160; ++px) {
          if (with.get_pixel(px, y) == bare.get_pixel(px, y)) continue;
          ++cloud_pixels;
          ASSERT_EQ(city.get_pixel(px, y).a, 0.0f) << "a cloud covers the building pixel " << px << "," << y;
          ASSERT_EQ(trees.get_pixel(px, y).a, 0.0f) << "a cloud covers the tree pixel " << px << "," << y;
        }
    }
    cloud->hide();
  }
  EXPECT_GT(cloud_pixels, 500) << "the clouds are still seen in the sky";
}

TEST(RoomPicture, TheWallCalendarShowsTheRealDayOfTheMonth) {
  // The page's day number is the real date's, in the colour of the normalized month: compared
  // with the painted page of that number, the dark digit pixels on the wall are the same.
  const struct {
    const char* now;
    int day;
  } cases[] = {{"2026-12-24T12:00", 24}, {"2027-02-28T12:00", 28}, {"2027-01-31T12:00", 31}, {"2027-03-17T12:00", 17}};
  for (const auto& c : cases) {
    test::RoomHarness h;
    h.set_now(c.now);
    RoomDirector& room = h.start();
    const std::string file = format("calendar_%02d.png", c.day);
    EXPECT_EQ(h.count_log_lines_containing("started: calendar=" + file + ", "), 1) << c.now;
    const Image& page = shipped.load_texture("assets/room/sillvane/calendar/" + file)->image();
    auto* calendar = room.get_node_as<Sprite>("Layers/Calendar");
    ASSERT_TRUE(calendar && calendar->get_texture());
    EXPECT_TRUE(calendar->is_visible());
    int digits = 0, same = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 160; ++x) {
        const Color p = page.get_pixel(x, y);
        float hue, s, v;
        p.to_hsv(hue, s, v);
        if (p.a == 0.0f || v > 0.45f || s < 0.2f) continue;  // the day number's dark strokes
        ++digits;
        same += calendar->get_texture()->image().get_pixel(x, y) == p;
      }
    EXPECT_GE(digits, 10) << c.now;
    EXPECT_EQ(same, digits) << c.now << ": the page of day " << c.day << " is on the wall";
  }
}

TEST(RoomPicture, TheCrumbleLandsOnTheShelfAndNeverFallsBelowItsTop) {
  // An adult plant (stage 8, rows 2-22) five dry days behind dies at midnight and crumbles.
  // Left of the window nothing below the shelf top (row 23) may change while it does.
  test::RoomHarness h;
  start_with_save_edits(h, "2026-07-14T12:00", "2026-07-19T23:59:58",
                        {{"successful_growth_days=0", "successful_growth_days=24"},
                         {"is_sprouting=true", "is_sprouting=false"},
                         {"visual_growth_phase=\"SPROUT\"", "visual_growth_phase=\"ADULT\""}});
  RoomDirector* room = h.current_room();
  ASSERT_NE(room, nullptr);
  auto* death = room->get_node_as<PlantDeathController>("Layers/PlantDeathController");
  ASSERT_NE(death, nullptr);
  h.step_seconds(2.5);
  ASSERT_TRUE(death->is_playing());
  std::vector<Image> frames;
  int landed = 0;
  for (int i = 0; i < 120 && death->is_playing(); ++i) {
    h.step_seconds(0.1);
    frames.push_back(compose(h));
    for (const auto& f : death->get_falling_pixels()) {
      EXPECT_LT(f.position.y, 23.0f) << "a crumbling pixel fell into the shelf";
      landed += f.landed;
    }
  }
  EXPECT_FALSE(death->is_playing()) << "the crumble ends within 12 s";
  EXPECT_GT(landed, 0);
  h.step_seconds(0.5);
  const Image after = compose(h);
  for (const Image& frame : frames)
    for (int y = 23; y < 90; ++y)
      for (int x = 0; x < 54; ++x) ASSERT_EQ(frame.get_pixel(x, y), after.get_pixel(x, y)) << x << "," << y;
}

TEST(RoomPicture, WipingTheWindowLightsTheSproutAgainAtOnce) {
  // Dust level 7 blocks the light and the sprout is drawn darker; the wipe redraws it at once.
  // The year seed is pinned to a clear noon: the sky's light tints the sprout too.
  test::RoomHarness h;
  RoomDirector& room = start_with_save_edits(h, "2026-07-14T12:00", "2026-07-14T12:00",
                                             {{"dust_level=0", "dust_level=7"}, {"year_seed=[0-9-]+", "year_seed=3"}});
  ASSERT_EQ(room.context().view.weather, lighting::WeatherMode::CLEAR);
  const Color blocked = compose(h).get_pixel(32, 14);
  EXPECT_EQ(blocked.to_hex(), "#274a2e");
  h.care(CareAction::WIPE_WINDOW);
  EXPECT_EQ(compose(h).get_pixel(32, 14).to_hex(), "#2c5434");
}

TEST(RoomPicture, AMissingPotAndAWronglySizedFlowerAreReported) {
  test::RoomHarness h;
  h.write_picture("assets/room/sillvane/plant/flower_03.png", 10, 10);
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  EXPECT_EQ(h.count_log_lines_containing("Clay pot texture is missing."), 1);
  EXPECT_EQ(h.count_log_lines_containing("WARNING: plant/flower_03.png size is not 160x90. Check Pixelorama export settings."), 1);
  EXPECT_FALSE(room.get_node_as<CanvasItem>("Layers/ClayPot")->is_visible());
  h.close();

  test::RoomHarness g;
  g.write_picture("assets/room/sillvane/plant/clay_pot_0001.png", 80, 45);
  g.set_now("2026-07-14T12:00");
  g.start();
  EXPECT_EQ(g.count_log_lines_containing("WARNING: plant/clay_pot_0001.png size is not 160x90. Check Pixelorama export settings."), 1);
  EXPECT_EQ(g.count_log_lines_containing("Clay pot texture is missing."), 0);
}

std::set<std::pair<int, int>> lit_set(RoomDirector& room) {
  std::set<std::pair<int, int>> out;
  auto* lights = room.get_node_as<CityWindowLights>("Layers/CityWindowLights");
  if (!lights || !lights->is_visible()) return out;
  for (const auto& w : lights->get_lit_windows()) out.insert({w.x, w.y});
  return out;
}

TEST(RoomPicture, TheCityLightsItsWindowsAtEveningAndNight) {
  test::RoomHarness h;
  h.set_now("2026-07-15T12:00");
  EXPECT_TRUE(lit_set(h.start()).empty()) << "no lit windows by day";
  h.close();
  h.set_now("2026-07-15T19:30");
  const auto evening = lit_set(h.start());
  h.close();
  h.set_now("2026-07-15T22:00");
  RoomDirector& night_room = h.start();
  const auto night = lit_set(night_room);
  // Lit windows glow on the buildings: warm pixels that the night veil alone does not give.
  const Image lit = compose(h);
  night_room.get_node_as<CityWindowLights>("Layers/CityWindowLights")->hide();
  const Image unlit = compose(h);
  int glowing = 0;
  const Image& city = shipped.load_texture("assets/room/sillvane/bildings.png")->image();
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 160; ++x) {
      if (lit.get_pixel(x, y) == unlit.get_pixel(x, y)) continue;
      EXPECT_GT(city.get_pixel(x, y).a, 0.0f) << "a light off the buildings at " << x << "," << y;
      glowing += lit.get_pixel(x, y).r > unlit.get_pixel(x, y).r + 0.2f;  // warm, not under the moon
    }
  EXPECT_GE(glowing, 8);
  h.close();
  h.set_now("2026-07-15T23:40");
  const auto later = lit_set(h.start());
  h.close();
  h.set_now("2026-07-16T03:00");
  const auto small_hours = lit_set(h.start());
  h.close();

  EXPECT_GE(evening.size(), 6u);
  EXPECT_EQ(later, night) << "the same windows all evening";
  for (const auto& w : evening) EXPECT_TRUE(night.count(w)) << "the evening's windows stay lit into the night";
  EXPECT_LT(small_hours.size(), night.size()) << "some go dark after midnight";
  EXPECT_FALSE(small_hours.empty());
  for (const auto& w : small_hours) EXPECT_TRUE(night.count(w)) << "after midnight only some go dark, none come on";
}

TEST(RoomPicture, AWarmLightKeepsThePlantAndTheDeskReadableAtNight) {
  test::RoomHarness h;
  h.set_now("2026-07-15T22:00");
  RoomDirector& room = h.start();
  auto* warm = room.get_node_as<RoomWarmLight>("Layers/RoomWarmLight");
  ASSERT_NE(warm, nullptr);
  ASSERT_TRUE(warm->is_visible());
  const Image lit = compose(h);
  warm->hide();
  const Image dark = compose(h);
  auto luma = [](const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  for (const auto& [x, y] : {std::pair{32, 14}, std::pair{30, 18}, std::pair{85, 68}, std::pair{70, 69}}) {
    EXPECT_GT(luma(lit.get_pixel(x, y)), luma(dark.get_pixel(x, y)) + 0.03f) << x << "," << y;
    EXPECT_GT(lit.get_pixel(x, y).r - lit.get_pixel(x, y).b, dark.get_pixel(x, y).r - dark.get_pixel(x, y).b) << "warm";
  }
  h.close();
  h.set_now("2026-07-15T12:00");
  EXPECT_FALSE(h.start().get_node_as<RoomWarmLight>("Layers/RoomWarmLight")->is_visible());
}

TEST(RoomPicture, TheWarmLightComesFromTwoLampsLitOnlyWhileItShows) {
  // The lamps' shades and bulbs glow in the evening and at night, each in the middle of a pool of
  // its light; by day they stand unlit and nothing of the glow is drawn.
  const Image glow = shipped.load_texture("assets/room/sillvane/lamps_lit.png")->image();
  const Image lamps = shipped.load_texture("assets/room/sillvane/lamps.png")->image();
  auto luma = [](const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  std::vector<std::pair<int, int>> glowing;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 160; ++x)
      if (glow.get_pixel(x, y).a > 0.0f) {
        glowing.push_back({x, y});
        EXPECT_GT(lamps.get_pixel(x, y).a, 0.0f) << "the glow sits on a lamp at " << x << "," << y;
      }
  ASSERT_FALSE(glowing.empty());
  const bool sconce_glows = std::any_of(glowing.begin(), glowing.end(), [](const auto& p) { return p.first < 54; });
  const bool desk_lamp_glows = std::any_of(glowing.begin(), glowing.end(), [](const auto& p) { return p.first > 60 && p.second > 55; });
  EXPECT_TRUE(sconce_glows && desk_lamp_glows) << "one lamp by the plant, one on the table";

  for (const char* now : {"2026-07-15T19:30", "2026-07-15T22:00"}) {
    test::RoomHarness h;
    h.set_now(now);
    RoomDirector& room = h.start();
    auto* warm = room.get_node_as<RoomWarmLight>("Layers/RoomWarmLight");
    ASSERT_TRUE(warm && warm->is_visible()) << now;
    const Image lit = compose(h);
    warm->hide();
    const Image dark = compose(h);
    for (const auto& [x, y] : glowing) {
      const Color c = lit.get_pixel(x, y);
      EXPECT_GT(luma(c), 0.6f) << now << " " << x << "," << y;
      EXPECT_GT(c.r, c.b + 0.1f) << "warm, " << now << " " << x << "," << y;
      EXPECT_GT(luma(c), luma(dark.get_pixel(x, y)) + 0.2f) << "lit, not the veiled lamp, " << now;
      EXPECT_GT(warm->alpha_at(x, y), 0.0f) << "the light pools round the lamp, " << now << " " << x << "," << y;
    }
  }
  test::RoomHarness day;
  day.set_now("2026-07-15T12:00");
  RoomDirector& room = day.start();
  EXPECT_FALSE(room.get_node_as<RoomWarmLight>("Layers/RoomWarmLight")->is_visible());
  const Image noon = compose(day);
  for (const auto& [x, y] : glowing) EXPECT_NE(noon.get_pixel(x, y), glow.get_pixel(x, y)) << "unlit by day at " << x << "," << y;
}

}  // namespace
}  // namespace sv
