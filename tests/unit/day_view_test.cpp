// The day view over a room context: the day's weather as the player sees it through a year, and
// the developer overrides, which count only in developer mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/system_info.h"
#include "game/persistence/save_service.h"
#include "game/room/room_context.h"

namespace sv {
namespace {

// Sets the process to UTC before converting, so the local times written in the tests mean the same
// moment on every machine. A time that does not parse throws, which fails the test at once.
int64_t unix_at(const std::string& local) {
  setenv("TZ", "UTC", 1);
  tzset();
  const auto parsed = parse_local_date_time(local);
  if (!parsed) throw std::runtime_error("bad time " + local);
  return *local_to_unix(*parsed);
}

// A room context with everything it depends on. Members are built in the order they are declared,
// so clock must come before save, and ctx after save, clock and overrides. The save is loaded from
// empty texts, with the first ten characters of the time as its date key.
struct View {
  explicit View(const std::string& local) : clock(unix_at(local)) {
    save.load_game_from_text("", "", false, local.substr(0, 10));
    update_day_view(ctx);
  }
  // Moves the clock and refreshes the view. The reference points at the one view in ctx, so the
  // next call overwrites what an earlier one returned; copy the result to keep it.
  const DayView& at(const std::string& local) {
    clock.set_unix_time(unix_at(local));
    update_day_view(ctx);
    return ctx.view;
  }

  FakeClock clock;
  SaveService save{clock};
  DeveloperOverrides overrides;
  RoomContext ctx{save, clock, ResourceLoader(SILLVANE_SOURCE_DIR), overrides};
};

TEST(DayView, AboutAQuarterOfCloudyDaysAreStormyAndADayKeepsItsWeather) {
  for (int64_t seed : {int64_t{0}, int64_t{63}, int64_t{-1}, int64_t{123456789},
                       std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
    SCOPED_TRACE(seed);
    View v("2027-01-01T00:00");
    v.ctx.year_seed = seed;
    // Every day of the year cloudy; then every day clear.
    for (DayState& day : v.ctx.schedule.day_states) day.cloudy = true;
    // The constructor has already updated the view once, so its day state is blanked and nothing
    // from before the schedule was edited can carry over.
    v.ctx.view.day_state = DayState{};
    int cloudy_days = 0, stormy_days = 0;
    for (std::string key = "2027-01-01"; key != "2028-01-01"; key = DateService::add_days(key, 1)) {
      const WeatherMode morning = v.at(key + "T00:00").weather;
      // The first and last minute of the day must agree, so the weather may depend on the seed and
      // the day but not on the hour.
      EXPECT_EQ(v.at(key + "T23:59").weather, morning) << key;
      ASSERT_NE(morning, WeatherMode::CLEAR) << key;
      ++cloudy_days;
      stormy_days += morning == WeatherMode::STORMY ? 1 : 0;
    }
    // Whole-number percentages avoid rounding. With 365 cloudy days the limits allow 73 to 102
    // stormy ones.
    EXPECT_GE(stormy_days * 100, cloudy_days * 20);
    EXPECT_LE(stormy_days * 100, cloudy_days * 28);

    for (DayState& day : v.ctx.schedule.day_states) day.cloudy = false;
    v.ctx.view.day_state = DayState{};
    EXPECT_EQ(v.at("2027-05-05T12:00").weather, WeatherMode::CLEAR);
  }
}

TEST(DayView, DeveloperOverridesCountOnlyInDeveloperMode) {
  View v("2026-07-14T12:00");
  v.ctx.window_dust.dust_level = 2;
  DeveloperOverrides& dev = v.overrides;
  dev.debug_day_override_enabled = true;
  dev.debug_day_index = 10;
  dev.debug_time_override_enabled = true;
  dev.debug_time_override_minutes = 23 * 60;
  dev.debug_lighting_override = 2;
  dev.debug_weather_override = 2;
  dev.debug_tree_wind_override = 1;
  dev.debug_window_dust_locked = true;
  dev.debug_window_dust_level = 8;

  // Taken as a copy, since the later call to at() rewrites the view. All the overrides are already
  // filled in here, and only debug_mode is still off.
  const DayView live = v.at("2026-07-14T12:00");
  EXPECT_FALSE(live.developer_day);
  EXPECT_EQ(live.day_index, 193);
  EXPECT_EQ(live.visual_day_index, 193);
  EXPECT_EQ(live.phase, DayPhase::DAY);
  EXPECT_EQ(live.lighting_mode, LightingMode::DAY);
  EXPECT_EQ(live.window_dust_level, 2);
  EXPECT_FALSE(live.window_dust_blocks_growth);
  EXPECT_EQ(live.date_key, "2026-07-14");

  if (!is_developer_build()) GTEST_SKIP() << "developer mode exists only in developer builds";
  dev.debug_mode = true;
  const DayView& developer = v.at("2026-07-14T12:00");
  EXPECT_TRUE(developer.developer_day);
  EXPECT_EQ(developer.day_index, 10);
  // 14 July is day 193, and developer day 10 counts on from it: 193 + 10 = 203.
  EXPECT_EQ(developer.visual_day_index, 203);  // developer day 0 sits on today
  EXPECT_EQ(developer.phase, DayPhase::NIGHT);
  // The time override of 23:00 makes the phase NIGHT, yet the lighting follows its own override
  // and shows SUNSET.
  EXPECT_EQ(developer.lighting_mode, LightingMode::SUNSET);
  EXPECT_EQ(developer.weather, WeatherMode::STORMY);
  EXPECT_EQ(developer.tree_wind_strength, 1);
  EXPECT_EQ(developer.window_dust_level, 8);
  EXPECT_TRUE(developer.window_dust_blocks_growth);
  EXPECT_EQ(developer.date_info.date_key, "2026-07-14");  // today stays the real date
  EXPECT_EQ(v.ctx.window_dust.dust_level, 2);          // the model is left alone
}

}  // namespace
}  // namespace sv
