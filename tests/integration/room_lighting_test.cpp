// The lighting and the trees as the room runs them: the room's own controller lights every subject
// of its table from the day view (phase, the save's weather, overrides), the dust takes the same
// look, the overlays cover the window view but not the room, and the trees follow the month and
// the day's wind.
#include <gtest/gtest.h>


#include "engine/render/compositor.h"
#include "engine/render/sprite.h"
#include "game/lighting/lighting_module.h"
#include "game/lighting/room_lighting_subjects.h"
#include "game/lighting/time_of_day_controller.h"
#include "game/trees/tree_wind_controller.h"
#include "game/window_view/window_dust_controller.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using lighting::LightingMode;
using lighting::TimeOfDayController;
using lighting::WeatherMode;

// Year seeds whose schedule makes 2026-07-14 (visual day 193) clear and windless, cloudy, stormy,
// and clear with a medium wind.
constexpr int64_t kClearCalm = 1000;
constexpr int64_t kCloudy = 1001;
constexpr int64_t kStormy = 1022;
constexpr int64_t kWindy = 1061;

// Starts once for a save, puts `year_seed` into it and starts again at `now`.
RoomDirector& start_with_year_seed(test::RoomHarness& h, int64_t year_seed, const char* now,
                                   const VariantDict& flags = {}) {
  h.set_now(now);
  h.start();
  h.close();
  h.edit_save({{"year_seed=[0-9-]+", "year_seed=" + std::to_string(year_seed)}});
  return h.start(flags);
}

TimeOfDayController* room_controller(RoomDirector& room) {
  auto* lighting = room.find_module<lighting::LightingModule>();
  return lighting ? lighting->controller() : nullptr;
}

float luma(const Image& im, int x, int y) {
  const Color c = im.get_pixel(x, y);
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

TEST(RoomLighting, TheRoomLightsItsSubjectsAndTheNightLooksLikeNight) {
  test::RoomHarness harness;
  // A clear day without wind: nothing moves between the pictures.
  RoomDirector& room = start_with_year_seed(harness, kClearCalm, "2026-07-14T12:00");
  TimeOfDayController* controller = room_controller(room);
  ASSERT_NE(controller, nullptr);
  Node* layers = room.get_node("Layers");
  EXPECT_EQ(controller->get_parent(), layers);
  EXPECT_EQ(controller->get_name(), "TimeOfDayController");
  for (const lighting::RoomSubject& s : lighting::ROOM_LIGHTING_SUBJECTS) {
    EXPECT_TRUE(controller->is_subject_registered(layers->find_child(s.node_name))) << s.node_name;
  }
  EXPECT_FALSE(controller->is_subject_registered(layers->find_child("Cat")));
  EXPECT_FALSE(controller->is_subject_registered(layers->find_child("PlantTopiaryController")));

  Compositor compositor;
  Image day, night;
  harness.step_frames(1);
  compositor.compose_canvas(harness.tree().root(), day);
  controller->apply_lighting(14, lighting::WEATHER_CLEAR, lighting::MODE_NIGHT);
  harness.step_frames(1);
  compositor.compose_canvas(harness.tree().root(), night);
  // The room darkens, and the stars show inside the window only: a star pixel is lit above the
  // dark sky around it.
  EXPECT_LT(luma(night, 20, 20), luma(day, 20, 20) * 0.7f);  // the wall
  EXPECT_GT(luma(night, 63, 11), luma(night, 64, 11) + 0.2f);  // a star at (63, 11)
  controller->apply_lighting(14, lighting::WEATHER_CLEAR, lighting::MODE_DAY);
  harness.step_frames(1);
  Image back;
  compositor.compose_canvas(harness.tree().root(), back);
  EXPECT_TRUE(back == day);
}

TEST(RoomLighting, TheDayViewPicksModeAndWeatherAndTheDustFollows) {
  const struct {
    int64_t year_seed;
    const char* now;
    LightingMode mode;
    WeatherMode weather;
  } cases[] = {
      {kClearCalm, "2026-07-14T06:30", LightingMode::MORNING, WeatherMode::CLEAR},
      {kCloudy, "2026-07-14T12:00", LightingMode::DAY, WeatherMode::CLOUDY},
      {kStormy, "2026-07-14T17:30", LightingMode::SUNSET, WeatherMode::STORMY},
      {kStormy, "2026-07-14T23:30", LightingMode::NIGHT, WeatherMode::STORMY},
  };
  for (const auto& c : cases) {
    test::RoomHarness h;
    RoomDirector& room = start_with_year_seed(h, c.year_seed, c.now);
    const TimeOfDayController* controller = room_controller(room);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->get_mode(), c.mode) << c.now;
    EXPECT_EQ(controller->get_weather(), c.weather) << c.year_seed;
    EXPECT_EQ(controller->get_month_day_index(), 13);
    EXPECT_EQ(controller->is_rain_visible(), c.weather == WeatherMode::STORMY);

    WindowDustController reference;
    reference.set_lighting_context(c.mode, c.weather);
    const auto* dust = room.get_node_as<WindowDustController>("Layers/WindowDust");
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->get_lighting_tint(), reference.get_lighting_tint()) << c.now;
    EXPECT_EQ(dust->get_weather_tint(), reference.get_weather_tint()) << c.year_seed;
  }
}

TEST(RoomLighting, PhaseChangesAndOverridesRelightWithinTheDay) {
  test::RoomHarness h;
  RoomDirector& room = start_with_year_seed(h, kClearCalm, "2026-07-14T16:59:58", {{"debug_mode", true}});
  TimeOfDayController* controller = room_controller(room);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->get_mode(), LightingMode::DAY);
  h.step_seconds(3.0);
  EXPECT_EQ(controller->get_mode(), LightingMode::SUNSET);

  // The developer tools only change the overrides; the next frame shows them.
  DeveloperOverrides& dev = room.context().overrides;
  dev.debug_lighting_override = lighting::MODE_NIGHT;
  dev.debug_weather_override = lighting::WEATHER_STORMY;
  h.step_frames(1);
  EXPECT_EQ(controller->get_mode(), LightingMode::NIGHT);
  EXPECT_EQ(controller->get_weather(), WeatherMode::STORMY);
  EXPECT_EQ(room.get_node_as<WindowDustController>("Layers/WindowDust")->get_weather_tint(), Color(0.42f, 0.5f, 0.58f));
  dev.debug_lighting_override = -1;
  dev.debug_weather_override = -1;
  h.step_frames(1);
  EXPECT_EQ(controller->get_mode(), LightingMode::SUNSET);
  EXPECT_EQ(controller->get_weather(), WeatherMode::CLEAR);
}

TEST(RoomTrees, MonthPictureAndWindFollowTheDay) {
  test::RoomHarness h;
  RoomDirector& room = start_with_year_seed(h, kWindy, "2026-07-14T12:00", {{"debug_mode", true},
                                                                           {"debug_start_fresh_plant_on_run", false}});
  RoomContext& ctx = room.context();
  auto* trees = room.get_node_as<Sprite>("Layers/Trees");
  auto* wind = room.get_node_as<trees::TreeWindController>("Layers/TreeWindController");
  ASSERT_NE(trees, nullptr);
  ASSERT_NE(wind, nullptr);
  const TextureRef july = trees->get_texture();
  ASSERT_NE(july, nullptr);
  EXPECT_EQ(ctx.view.tree_wind_strength, trees::TreeWindController::WIND_MEDIUM);
  EXPECT_EQ(wind->get_wind_strength(), trees::TreeWindController::WIND_MEDIUM);
  EXPECT_GE(wind->get_accent_count(), trees::TreeWindController::MIN_ACCENT_COUNT);

  // The sway steps on its own timer.
  const int step = wind->get_wave_step();
  h.step_seconds(wind->get_phase_interval() + 0.05);
  EXPECT_NE(wind->get_wave_step(), step);

  // A windless override and the analysis overlay show at once; a day in another month brings
  // another picture.
  ctx.overrides.debug_tree_wind_override = trees::TreeWindController::WIND_NONE;
  ctx.overrides.debug_draw_tree_analysis = true;
  h.step_frames(1);
  EXPECT_EQ(wind->get_accent_count(), 0);
  ctx.overrides.debug_day_override_enabled = true;
  ctx.overrides.debug_season_start_day_index = 0;
  ctx.overrides.debug_day_index = 100;
  h.step_frames(2);
  EXPECT_EQ(ctx.view.visual_day_index, 100);
  EXPECT_NE(trees->get_texture(), july);
  ctx.overrides.debug_day_index = 193;
  h.step_frames(2);
  EXPECT_EQ(trees->get_texture(), july);  // the month's picture comes from the cache
}

// The window is presented from update_frame, which composes the canvas again only where the
// drawing changed: frame by frame, with rain, sway, clouds and steam running, its frame must be the
// full composition.
TEST(RoomFrames, MovingRoomsPresentTheFullCompositionEveryFrame) {
  const struct {
    const char* what;
    int64_t year_seed;
    const char* now;
    bool windy;
  } cases[] = {{"stormy windy night", kStormy, "2026-07-14T02:00", true},
               {"cloudy day", kCloudy, "2026-07-14T12:00", false},
               {"a day with the cup's steam", 1, "2026-07-15T12:00", false}};
  for (const auto& c : cases) {
    test::RoomHarness h;
    RoomDirector& room = start_with_year_seed(h, c.year_seed, c.now, {{"debug_mode", c.windy}});
    if (c.windy) room.context().overrides.debug_tree_wind_override = trees::TreeWindController::WIND_MEDIUM;
    const ViewportMapping mapping = ViewportMapping::for_window(333, 197);
    Compositor presented;
    int changed_frames = 0;
    for (int frame = 0; frame < 150; ++frame) {
      h.step_frames(1);
      if (!presented.update_frame(h.tree().root(), mapping).empty()) ++changed_frames;
      Image full;
      Compositor().compose_frame(h.tree().root(), mapping, full);
      ASSERT_TRUE(presented.frame() == full) << c.what << ", frame " << frame;
    }
    EXPECT_GT(changed_frames, 1) << c.what << ": nothing moved after the first frame";
  }
}

}  // namespace
}  // namespace sv
