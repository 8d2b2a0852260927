#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/image.h"
#include "game/clouds/cloud_scenario.h"

using namespace sv;

namespace {

constexpr int L2R = CloudMover::WIND_LEFT_TO_RIGHT;
constexpr int R2L = CloudMover::WIND_RIGHT_TO_LEFT;

// Steps one cloud by exactly one step at a time until its flight ends; the count of steps.
int steps_to_complete(CloudMover& mover, bool fast = false) {
  for (int steps = 1; steps < 1000; ++steps) {
    if (mover.update(mover.current_step_seconds(), fast, mover.current_wind_strength())) return steps;
  }
  return -1;
}

// Columns holding a visible pixel of a committed cloud picture.
std::pair<int, int> opaque_columns(const std::string& file) {
  Image image;
  EXPECT_TRUE(image.load_png(std::string(SILLVANE_SOURCE_DIR) + "/assets/room/sillvane/" + file));
  int x0 = image.width(), x1 = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.get_pixel_rgba8(x, y) >> 24 == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
    }
  }
  return {x0, x1};
}

}  // namespace

TEST(CloudMover, FlightLengthsByCloudAndWind) {
  struct Case {
    int cloud, wind, start_x, end_x, steps;
  };
  const Case cases[] = {
      {1, L2R, -15, 65, 80}, {1, R2L, 65, -15, 80}, {2, L2R, -15, 65, 80},
      {2, R2L, 65, -15, 80}, {3, L2R, -80, 50, 130}, {3, R2L, 50, -50, 100},
  };
  for (const Case& c : cases) {
    CloudScenario clouds;
    clouds.setup(nullptr, nullptr, nullptr, 7);
    CloudMover& mover = clouds.cloud(c.cloud);
    mover.start_flight(c.wind, 0, false);
    EXPECT_EQ(mover.position().x, c.start_x) << c.cloud << "/" << c.wind;
    EXPECT_EQ(mover.end_x(), c.end_x);
    EXPECT_EQ(steps_to_complete(mover), c.steps) << c.cloud << "/" << c.wind;
    // Small clouds start over from their hidden start; the big one hides.
    EXPECT_EQ(mover.is_active(), c.cloud != 3);
    EXPECT_EQ(mover.position().x, c.start_x);
  }
}

TEST(CloudMover, PaceByWindAndHeightsNeverRepeat) {
  CloudScenario clouds;
  clouds.setup(nullptr, nullptr, nullptr, 11);
  CloudMover& mover = clouds.cloud(1);
  struct Case {
    int strength;
    bool fast;
    std::vector<double> steps;
  };
  const Case cases[] = {{0, false, {3.5, 4.5, 5.5}}, {1, false, {2.4, 3.0, 3.6}}, {2, false, {1.5, 1.9, 2.3}},
                        {7, false, {1.5, 1.9, 2.3}}, {1, true, {0.04, 0.06, 0.08}}};
  for (const Case& c : cases) {
    mover.reset_for_day(L2R, c.strength, c.fast, true);
    int previous = mover.current_y_offset();
    for (int flight = 0; flight < 30; ++flight) {
      const double step = mover.current_step_seconds();
      EXPECT_NE(std::find(c.steps.begin(), c.steps.end(), step), c.steps.end()) << step;
      steps_to_complete(mover, c.fast);
      EXPECT_NE(mover.current_y_offset(), previous);
      previous = mover.current_y_offset();
      EXPECT_EQ(mover.position().y, previous);
    }
  }
  // A change of wind strength mid-flight changes only the pace.
  mover.reset_for_day(L2R, 0, false, true);
  mover.update(mover.current_step_seconds() * 3, false, 0);
  const Vec2i before = mover.position();
  mover.update(0.0, false, 2);
  EXPECT_EQ(mover.position(), before);
  EXPECT_LE(mover.current_step_seconds(), 2.3);
}

TEST(CloudMover, LongFrameFinishesAFlightAndFliesOnTheNextRoute) {
  CloudScenario clouds;
  clouds.setup(nullptr, nullptr, nullptr, 3);
  CloudMover& mover = clouds.cloud(2);
  mover.reset_for_day(L2R, 0, true, true);
  // 79 steps, then one long frame worth 1 + 4 further steps.
  for (int i = 0; i < 79; ++i) mover.update(mover.current_step_seconds(), true, 0);
  const double first = mover.current_step_seconds();
  EXPECT_FALSE(mover.update(0.0, true, 0));
  const double rest_time = first + 4 * 0.09 + 0.001;  // enough for at least 4 steps at the slowest pace
  EXPECT_TRUE(mover.update(rest_time, true, 0));
  EXPECT_GE(mover.position().x, -15 + 4);
  EXPECT_TRUE(mover.is_active());
}

TEST(CloudScenario, BigCloudAfterTwoFlightsOfEachSmallCloud) {
  CloudScenario clouds;
  clouds.setup(nullptr, nullptr, nullptr, 5);
  clouds.reset_for_day(L2R, 0, CloudScenario::WEATHER_CLEAR, true);
  EXPECT_FALSE(clouds.is_big_cloud_flying());
  EXPECT_FALSE(clouds.cloud(3).is_shown());

  // Frames of 1/60 s in fast mode; the big cloud must start in the very frame in which the
  // second of the two small clouds completes its second flight.
  bool started = false;
  for (int frame = 0; frame < 60 * 60 && !started; ++frame) {
    const int before1 = clouds.flights_since_big(1), before2 = clouds.flights_since_big(2);
    clouds.update(1.0 / 60.0, L2R, 0, true);
    if (clouds.is_big_cloud_flying()) {
      started = true;
      EXPECT_TRUE((before1 >= 1 && before2 >= 1) && (before1 == 1 || before2 == 1));
      EXPECT_EQ(clouds.flights_since_big(1), 0);
      EXPECT_EQ(clouds.flights_since_big(2), 0);
      EXPECT_GE(clouds.small_flights_completed(1), 2);
      EXPECT_GE(clouds.small_flights_completed(2), 2);
      EXPECT_EQ(clouds.cloud(3).position().x, -80);
    } else {
      EXPECT_FALSE(clouds.flights_since_big(1) >= 2 && clouds.flights_since_big(2) >= 2);
    }
  }
  ASSERT_TRUE(started);

  // Small flights that end while the big cloud is out do not count toward the next one.
  while (clouds.is_big_cloud_flying()) {
    clouds.update(1.0 / 60.0, L2R, 0, true);
    if (clouds.is_big_cloud_flying()) {
      EXPECT_EQ(clouds.flights_since_big(1), 0);
      EXPECT_EQ(clouds.flights_since_big(2), 0);
    }
  }
  EXPECT_EQ(clouds.big_flights_completed(), 1);
  EXPECT_FALSE(clouds.cloud(3).is_shown());
}

TEST(CloudScenario, DayResetRestartsTheScenario) {
  CloudScenario clouds;
  clouds.setup(nullptr, nullptr, nullptr, 9);
  clouds.reset_for_day(L2R, 0, CloudScenario::WEATHER_CLEAR, true);
  for (int frame = 0; frame < 60 * 30; ++frame) clouds.update(1.0 / 60.0, L2R, 0, true);
  ASSERT_GT(clouds.small_flights_completed(1), 0);

  struct Case {
    int wind, small_start, big_start;
  };
  for (const Case& c : {Case{L2R, -15, -80}, Case{R2L, 65, 50}}) {
    clouds.reset_for_day(c.wind, 1, CloudScenario::WEATHER_CLEAR, false);
    EXPECT_EQ(clouds.flights_since_big(1), 0);
    EXPECT_EQ(clouds.flights_since_big(2), 0);
    EXPECT_EQ(clouds.small_flights_completed(1), 0);
    EXPECT_EQ(clouds.big_flights_completed(), 0);
    for (int i : {1, 2}) {
      EXPECT_TRUE(clouds.cloud(i).is_active());
      EXPECT_TRUE(clouds.cloud(i).is_shown());
      EXPECT_EQ(clouds.cloud(i).position().x, c.small_start);
    }
    EXPECT_FALSE(clouds.cloud(3).is_active());
    EXPECT_FALSE(clouds.cloud(3).is_shown());
    EXPECT_EQ(clouds.cloud(3).position().x, c.big_start);
    EXPECT_EQ(clouds.cloud(3).position().y, 0);
  }
}

// On a cloudy or stormy morning every cloud of the weather starts on the glass (x 54-113), and
// its first step does not end a flight whichever way the wind blows; a flight that starts there
// counts toward the big cloud like any other.
TEST(CloudScenario, WeatherCloudsStartOnTheGlassForEitherWind) {
  const std::pair<int, int> columns[] = {opaque_columns("cloude_01.png"), opaque_columns("cloude_02.png"),
                                         opaque_columns("cloude_03.png")};
  struct Case {
    int weather, wind;
  };
  const Case cases[] = {{CloudScenario::WEATHER_CLOUDY, L2R}, {CloudScenario::WEATHER_CLOUDY, R2L},
                        {CloudScenario::WEATHER_STORMY, L2R}, {CloudScenario::WEATHER_STORMY, R2L}};
  for (const Case& c : cases) {
    CloudScenario clouds;
    clouds.setup(nullptr, nullptr, nullptr, 21);
    clouds.reset_for_day(c.wind, 0, c.weather, false);
    const int in_view = c.weather == CloudScenario::WEATHER_STORMY ? 3 : 2;
    EXPECT_EQ(clouds.cloud(3).is_shown(), in_view == 3);
    for (int i = 1; i <= in_view; ++i) {
      const CloudMover& mover = clouds.cloud(i);
      const auto [x0, x1] = columns[i - 1];
      EXPECT_TRUE(mover.is_shown());
      EXPECT_EQ(mover.position(), CloudScenario::WEATHER_POSITIONS[static_cast<std::size_t>(i - 1)]);
      EXPECT_GE(mover.position().x + x0, 54) << i;
      EXPECT_LE(mover.position().x + x1, 113) << i;
      EXPECT_GT(mover.position().x, std::min(mover.start_x(), mover.end_x())) << i;
      EXPECT_LT(mover.position().x, std::max(mover.start_x(), mover.end_x())) << i;
    }
    for (int i = 1; i <= in_view; ++i) {
      CloudMover& mover = clouds.cloud(i);
      const int expected = std::abs(mover.end_x() - mover.position().x);
      EXPECT_EQ(steps_to_complete(mover), expected) << i;
    }
  }
  // The weather flight of each small cloud counts as its first.
  CloudScenario clouds;
  clouds.setup(nullptr, nullptr, nullptr, 4);
  clouds.reset_for_day(L2R, 0, CloudScenario::WEATHER_CLOUDY, true);
  for (int frame = 0; frame < 60 * 10 && clouds.small_flights_completed(2) == 0; ++frame) {
    clouds.update(1.0 / 60.0, L2R, 0, true);
  }
  EXPECT_EQ(clouds.flights_since_big(2), 1);
}

TEST(CloudScenario, AStepWaitingItsSlackNeverMovesACloudTwoPixelsAtOnce) {
  struct Case {
    int strength;
    bool fast;
    double slack;
  };
  for (const Case& c : {Case{0, false, CloudScenario::STEP_SLACK_SECONDS}, Case{1, false, CloudScenario::STEP_SLACK_SECONDS},
                        Case{2, false, CloudScenario::STEP_SLACK_SECONDS}, Case{2, true, 0.0}}) {
    CloudScenario clouds;
    clouds.setup(nullptr, nullptr, nullptr, 13);
    clouds.reset_for_day(L2R, c.strength, CloudScenario::WEATHER_STORMY, c.fast);
    EXPECT_DOUBLE_EQ(clouds.step_slack(), c.slack) << "strength " << c.strength << (c.fast ? " fast" : "");
    // Every step as late as its slack allows: each frame moves a cloud one pixel at most.
    double moved_total = 0;
    for (int frame = 0; frame < 200; ++frame) {
      int before[3];
      for (int i = 0; i < 3; ++i) before[i] = clouds.cloud(i + 1).position().x;
      clouds.update(clouds.time_to_next_step() + clouds.step_slack(), L2R, c.strength, c.fast);
      for (int i = 0; i < 3; ++i) {
        const int moved = std::abs(clouds.cloud(i + 1).position().x - before[i]);
        if (clouds.cloud(i + 1).position().x != clouds.cloud(i + 1).start_x()) EXPECT_LE(moved, 1) << "strength " << c.strength;
        moved_total += moved;
      }
    }
    EXPECT_GT(moved_total, 0) << "strength " << c.strength;
  }
}
