// The room's props, clouds and visitors as the running room shows them: what is drawn on each day
// against the year schedule and the day's log lines, the clouds' start of a day and their motion,
// and the bird's hours.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/system_info.h"
#include "engine/render/sprite.h"
#include "game/calendar/year_state_schedule.h"
#include "game/clouds/cloud_scenario.h"
#include "game/calendar/prop_state_texts.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using test::RoomHarness;

// The developer day override walks the room through every day of the year without a restart.
const VariantDict kDeveloperDays{{"debug_mode", true},
                                 {"debug_day_override_enabled", true},
                                 {"debug_day_index", 0},
                                 {"debug_start_fresh_plant_on_run", false}};

Sprite* layer(RoomDirector& room, const std::string& path) { return room.get_node_as<Sprite>("Layers/" + path); }

bool shown(RoomDirector& room, const std::string& path) {
  Sprite* sprite = layer(room, path);
  return sprite && sprite->is_visible();
}

// The file name of the picture a layer shows, "" for none.
std::string picture_of(RoomDirector& room, const std::string& path) {
  Sprite* sprite = layer(room, path);
  if (!sprite || !sprite->get_texture()) return "";
  const std::string& full = sprite->get_texture()->path();
  return full.substr(full.find_last_of('/') + 1);
}

bool has_line(const RoomHarness& h, const std::string& line) {
  for (const std::string& l : h.log_lines()) {
    if (l == line) return true;
  }
  return false;
}

TEST(RoomPropsByDay, EveryDayOfAYearShowsWhatTheScheduleGivesAndTheLogNames) {
  if (!is_developer_build()) GTEST_SKIP() << "needs the developer day override";
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start(kDeveloperDays);
  YearStateSchedule schedule;
  schedule.generate(h.read_save().get_year_schedule_seed(2026));

  int smoke_days = 0;
  // Day 0 was applied at start-up: it comes last.
  for (int k = 1; k <= 360; ++k) {
    h.clear_log();
    room.context().overrides.debug_day_index = k % 360;
    h.step_frames(1);
    const int v = room.context().view.visual_day_index;
    const DayState day = schedule.get_day_state(v);
    const std::string n = std::to_string(v + 1);
    SCOPED_TRACE("visual day " + n);

    std::string sticker_text = "none";
    for (int id = 1; id <= 4; ++id) {
      bool listed = false;
      for (int s : day.stickers) listed = listed || s == id;
      EXPECT_EQ(shown(room, "Stickers/Sticker0" + std::to_string(id)), listed) << "sticker " << id;
    }
    if (!day.stickers.empty()) {
      sticker_text = "[";
      for (std::size_t k = 0; k < day.stickers.size(); ++k) {
        sticker_text += (k ? ", " : "") + std::to_string(day.stickers[k]);
      }
      sticker_text += "]";
    }
    EXPECT_TRUE(has_line(h, "Day " + n + " stickers: " + sticker_text));

    const std::string calendar = calendar_file_name_for_day(v);
    EXPECT_EQ(picture_of(room, "Calendar"), calendar);
    EXPECT_EQ(h.count_log_lines_containing("started: calendar=" + calendar + ", "), 1);
    EXPECT_EQ(h.count_log_lines_containing("stickers=" + sticker_ids_to_string(day.stickers)), 1);

    const bool book = day.book_state != YearStateSchedule::BOOK_NONE;
    EXPECT_EQ(shown(room, "GreenBook"), book);
    if (book) {
      EXPECT_EQ(picture_of(room, "GreenBook"),
                day.book_state == YearStateSchedule::BOOK_OPEN ? "green_book_open.png" : "green_book.png");
    }
    EXPECT_TRUE(has_line(h, "Day " + n + " green book: " + green_book_state_to_string(day.book_state)));

    EXPECT_EQ(shown(room, "Pen"), day.pen_state != YearStateSchedule::PEN_NONE);
    if (day.pen_state != YearStateSchedule::PEN_NONE) {
      EXPECT_EQ(picture_of(room, "Pen"), std::string(pen_state_to_string(day.pen_state)) + ".png");
    }
    EXPECT_TRUE(has_line(h, "Day " + n + " pen: " + pen_state_to_string(day.pen_state)));

    EXPECT_EQ(shown(room, "Cap"), day.cap_state != YearStateSchedule::CAP_NONE);
    if (day.cap_state != YearStateSchedule::CAP_NONE) {
      EXPECT_EQ(picture_of(room, "Cap"), std::string(cap_state_to_string(day.cap_state)) + ".png");
    }
    EXPECT_TRUE(has_line(h, "Day " + n + " cap: " + cap_state_to_string(day.cap_state)));

    const bool smoke = day.cap_state == YearStateSchedule::CAP_02;
    smoke_days += smoke;
    EXPECT_EQ(shown(room, "Smoke"), smoke);
    EXPECT_TRUE(has_line(h, "Day " + n + (smoke ? " smoke: animated 3 fps" : " smoke: hidden")));
  }
  // The year walked was a real one: the steam had its days.
  EXPECT_GT(smoke_days, 0);
}

// The steam moves on its own between day applications; the room's frames drive it.
TEST(RoomPropsByDay, SteamOverTheSecondCupAnimatesWithTheFrames) {
  if (!is_developer_build()) GTEST_SKIP() << "needs the developer day override";
  RoomHarness h;
  RoomDirector& room = h.start(kDeveloperDays);
  YearStateSchedule schedule;
  schedule.generate(h.read_save().get_year_schedule_seed(2026));
  for (int i = 0; i < 360; ++i) {
    room.context().overrides.debug_day_index = i;
    h.step_frames(1);
    if (schedule.get_day_state(room.context().view.visual_day_index).cap_state == YearStateSchedule::CAP_02) break;
  }
  ASSERT_TRUE(shown(room, "Smoke"));
  const std::string first = picture_of(room, "Smoke");
  EXPECT_EQ(first, "smoke_0001.png");
  h.step_seconds(0.5);
  EXPECT_EQ(picture_of(room, "Smoke"), "smoke_0002.png");
}

struct WeatherCase {
  const char* name;
  WeatherMode weather;
  bool big_cloud_in_view;
};

class RoomClouds : public ::testing::TestWithParam<WeatherCase> {};

// Cloudy and stormy weather (here set by the developer within the day) starts the day's clouds
// in view; clear weather starts them hidden at the edge the wind comes from.
TEST_P(RoomClouds, WeatherStartsTheDaysCloudsAndTheyDriftOn) {
  if (!is_developer_build()) GTEST_SKIP() << "needs the developer weather override";
  const WeatherCase& c = GetParam();
  RoomHarness h;
  RoomDirector& room = h.start({{"debug_mode", true}, {"debug_start_fresh_plant_on_run", false}});
  room.context().overrides.debug_weather_override = static_cast<int>(c.weather);
  h.step_frames(1);
  ASSERT_EQ(room.context().view.weather, c.weather);

  const int wind = room.context().view.day_state.wind_direction;
  const float hidden_start = wind == YearStateSchedule::WIND_RIGHT_TO_LEFT
                                 ? static_cast<float>(CloudScenario::CLOUD_RIGHT_HIDDEN_X)
                                 : static_cast<float>(CloudScenario::CLOUD_LEFT_HIDDEN_X);
  Sprite* small = layer(room, "Cloud01");
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(small->is_visible());
  if (c.weather == WeatherMode::CLEAR) {
    EXPECT_EQ(small->get_position().x, hidden_start);
  } else {
    EXPECT_EQ(small->get_position().x, static_cast<float>(CloudScenario::WEATHER_POSITIONS[0].x));
  }
  EXPECT_EQ(shown(room, "Cloud03"), c.big_cloud_in_view);

  // The slowest small-cloud step is 5.5 s without wind: a minute moves it.
  const float before = small->get_position().x;
  h.step_seconds(60.0);
  EXPECT_NE(small->get_position().x, before);
}

INSTANTIATE_TEST_SUITE_P(Weather, RoomClouds,
                         ::testing::Values(WeatherCase{"Clear", WeatherMode::CLEAR, false},
                                           WeatherCase{"Cloudy", WeatherMode::CLOUDY, false},
                                           WeatherCase{"Stormy", WeatherMode::STORMY, true}),
                         [](const ::testing::TestParamInfo<WeatherCase>& info) { return std::string(info.param.name); });

// On a bird day the bird sits there in the day and leaves at 19:00 without a new day application.
TEST(RoomVisitors, TheBirdLeavesWhenTheEveningBegins) {
  if (!is_developer_build()) GTEST_SKIP() << "needs the developer day override";
  RoomHarness h;
  int bird_day = -1;
  {
    RoomDirector& room = h.start(kDeveloperDays);
    CanvasItem* bird = room.get_node_as<CanvasItem>("Layers/Bird");
    ASSERT_NE(bird, nullptr);
    for (int i = 0; i < 360 && bird_day < 0; ++i) {
      room.context().overrides.debug_day_index = i;
      h.step_frames(1);
      if (bird->is_visible()) bird_day = i;
    }
  }
  ASSERT_GE(bird_day, 0) << "no bird in a whole year";
  // The same save and day, ten seconds before the evening.
  h.set_now("2026-07-14T18:59:50");
  VariantDict flags = kDeveloperDays;
  flags["debug_day_index"] = bird_day;
  RoomDirector& room = h.start(flags);
  CanvasItem* bird = room.get_node_as<CanvasItem>("Layers/Bird");
  ASSERT_TRUE(bird->is_visible());
  EXPECT_EQ(room.context().view.weather, WeatherMode::CLEAR);
  EXPECT_FALSE(shown(room, "Cat/CatSprite"));
  const int applications = room.get_day_application_count();
  h.step_seconds(12.0);
  EXPECT_EQ(room.context().view.phase, DayPhase::EVENING);
  EXPECT_EQ(room.get_day_application_count(), applications);
  EXPECT_FALSE(bird->is_visible());
}

}  // namespace
}  // namespace sv
