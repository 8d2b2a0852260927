/*
 * Checks a generated year of 360 day states. Each test builds schedules from fixed seeds with
 * `generate` and then reads `day_states` directly or through `get_day_state`. Some rules are
 * checked day by day, such as value ranges and sticker order, while streak limits and seasonal
 * frequencies are gathered over hundreds of seeds. Because the seeds are fixed, the statistical
 * tests give the same result on each run, but a change in how the generator draws its numbers can
 * shift them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/calendar/year_state_schedule.h"

using namespace sv;

namespace {

using Schedule = YearStateSchedule;
// Years sampled by the statistical tests: 400 * 360 = 144,000 days.
constexpr int kSeeds = 400;

// Longest run of equal values of one field over the year; runs of `ignored` are not counted.
int longest_run(const Schedule& s, const std::function<int(const DayState&)>& field,
                int ignored = -1) {
  // `previous` starts at a value none of the fields takes, so day 0 begins a run of 1.
  int best = 0, run = 0, previous = -1000;
  for (const DayState& d : s.day_states) {
    const int v = field(d);
    run = v == previous ? run + 1 : 1;
    previous = v;
    // An ignored value still ends the run before it; it just never sets the record. With 0
    // ignored, 1 1 0 0 0 1 gives 2.
    if (v != ignored) best = std::max(best, run);
  }
  return best;
}

// Months have 30 days, and the result indexes the season tables below, winter first. Winter wraps
// round the year: day 329 is month 10, autumn, and day 330 is month 11, winter again. That month
// has to be caught by the first test, or it would fall through to autumn.
int season_of_day(int day) {
  const int m = day / 30;
  if (m == 0 || m == 1 || m == 11) return 0;
  if (m <= 4) return 1;
  if (m <= 7) return 2;
  return 3;
}

}  // namespace

// Before generation a lookup at any of these days returns an invalid state without stickers.
// Afterwards days outside 0..359 take the nearest end, so -5 gives the first day and 400 the last.
TEST(YearStateSchedule, EmptyBeforeGenerationThenClampedLookups) {
  Schedule s;
  EXPECT_FALSE(s.is_generated());
  EXPECT_FALSE(s.get_day_state(0).valid);
  EXPECT_TRUE(s.get_day_state(100).stickers.empty());

  s.generate(12345);
  ASSERT_EQ(s.day_states.size(), 360u);
  EXPECT_TRUE(s.get_day_state(0).valid);
  EXPECT_EQ(s.get_day_state(-5), s.day_states.front());
  EXPECT_EQ(s.get_day_state(400), s.day_states.back());
  EXPECT_EQ(s.get_day_state(359), s.day_states.back());
  EXPECT_EQ(s.get_day_state(137), s.day_states[137]);
}

TEST(YearStateSchedule, SameSeedRepeatsAndDifferentSeedsDiffer) {
  Schedule a, b;
  a.generate(2026);
  b.generate(2026);
  EXPECT_EQ(a.day_states, b.day_states);

  // Regenerating replaces the year rather than appending to it.
  b.generate(7);
  b.generate(2026);
  EXPECT_EQ(b.day_states.size(), 360u);
  EXPECT_EQ(a.day_states, b.day_states);

  // Besides a neighbouring seed, these try zero, a negative number and the largest unsigned 32-bit
  // value.
  for (int64_t other : {int64_t{2027}, int64_t{0}, int64_t{-1}, int64_t{4294967295LL}}) {
    Schedule c;
    c.generate(other);
    EXPECT_NE(a.day_states, c.day_states) << other;
  }
}

TEST(YearStateSchedule, StreakLimitsHoldForManySeeds) {
  int longest_wind = 0, longest_book = 0, longest_pen = 0, longest_no_pen = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    Schedule s;
    s.generate(seed * 7919 + 3);
    longest_wind = std::max(longest_wind, longest_run(s, [](const DayState& d) { return d.wind_direction; }));
    longest_book = std::max(longest_book, longest_run(s, [](const DayState& d) { return d.book_state; }));
    longest_pen = std::max(longest_pen,
                           longest_run(s, [](const DayState& d) { return d.pen_state; }, Schedule::PEN_NONE));
    // The field is turned round here: days without a pen become 1 and the rest 0, which is
    // ignored, so only runs of penless days are measured.
    longest_no_pen = std::max(longest_no_pen, longest_run(s, [](const DayState& d) {
                                return d.pen_state == Schedule::PEN_NONE ? 1 : 0;
                              }, 0));
  }
  // Equality checks two things: no year goes over the limit, and at least one of the 400 reaches
  // it. A generator that merely made long runs rarer could fail here too.
  EXPECT_EQ(longest_wind, 5);
  EXPECT_EQ(longest_book, 4);
  EXPECT_EQ(longest_pen, 3);
  // Days without a pen are not limited.
  EXPECT_GT(longest_no_pen, 3);
}

TEST(YearStateSchedule, ValuesStayInTheirRangesAndStickersAscend) {
  for (int seed = 0; seed < 50; ++seed) {
    Schedule s;
    s.generate(seed);
    for (const DayState& d : s.day_states) {
      EXPECT_TRUE(d.valid);
      EXPECT_TRUE(d.wind_direction == 0 || d.wind_direction == 1);
      EXPECT_GE(d.tree_wind_strength, 0);
      EXPECT_LE(d.tree_wind_strength, 2);
      EXPECT_GE(d.book_state, 0);
      EXPECT_LE(d.book_state, 2);
      EXPECT_GE(d.pen_state, 0);
      EXPECT_LE(d.pen_state, 4);
      EXPECT_GE(d.cap_state, 0);
      EXPECT_LE(d.cap_state, 2);
      EXPECT_LE(d.stickers.size(), 4u);
      for (size_t i = 0; i < d.stickers.size(); ++i) {
        EXPECT_GE(d.stickers[i], 1);
        EXPECT_LE(d.stickers[i], 4);
        if (i > 0) {
          // Strictly less, so a day cannot hold the same sticker twice.
          EXPECT_LT(d.stickers[i - 1], d.stickers[i]);
        }
      }
    }
  }
}

TEST(YearStateSchedule, ASetSeenTwiceInARowRepeatsOnlyThroughTheRedraw) {
  // After two equal days the third keeps the set only when the redraw brings it again, so a
  // third repeat is far rarer than a second (about p² against p, p ≈ 0.08).
  int pairs = 0, triples = 0, second_repeats = 0, firsts = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    Schedule s;
    s.generate(seed);
    int run = 1;
    for (int day = 1; day < 360; ++day) {
      const bool same = s.day_states[day].stickers == s.day_states[day - 1].stickers;
      // Days are split by what came before. For sets A A A B, day 1 is a first that repeats, day 2
      // a pair that becomes a triple, and day 3 another pair that does not.
      if (run == 1) {
        ++firsts;
        if (same) ++second_repeats;
      } else if (run >= 2) {
        ++pairs;
        if (same) ++triples;
      }
      run = same ? run + 1 : 1;
    }
  }
  const double p_second = static_cast<double>(second_repeats) / firsts;
  const double p_third = static_cast<double>(triples) / pairs;
  EXPECT_NEAR(p_second, 0.078, 0.02);
  // A third repeat must stay possible, since the redraw may bring the same set again. The limit
  // below leaves room above the expected 0.078² ≈ 0.006.
  EXPECT_GT(triples, 0);
  EXPECT_LT(p_third, 0.025);
}

TEST(YearStateSchedule, SeasonalProbabilitiesShowInTheYear) {
  // Frequencies over many years, per season: windy days, cloudy days, no cap, second cap.
  struct Expect {
    // Shares of a season's days. The remaining cap state takes what is left, for winter 1 - 0.25 -
    // 0.45 = 0.30.
    double windy, cloudy, no_cap, second_cap;
  };
  const Expect expected[4] = {
      {0.08, 0.525, 0.25, 0.45},  // winter
      {0.16, 0.375, 0.35, 0.25},  // spring
      {0.12, 0.225, 0.55, 0.10},  // summer
      {0.24, 0.475, 0.30, 0.35},  // autumn
  };
  double windy[4] = {}, cloudy[4] = {}, no_cap[4] = {}, second_cap[4] = {}, days[4] = {};
  double medium = 0, any_wind = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    Schedule s;
    s.generate(seed + 100000);
    for (int day = 0; day < 360; ++day) {
      const DayState& d = s.day_states[day];
      const int season = season_of_day(day);
      // Each season collects 90 * 400 = 36,000 days, which is what allows tolerances as narrow as
      // 0.015 below.
      days[season] += 1;
      windy[season] += d.tree_wind_strength != Schedule::TreeWindStrength::NONE;
      any_wind += d.tree_wind_strength != Schedule::TreeWindStrength::NONE;
      medium += d.tree_wind_strength == Schedule::TreeWindStrength::MEDIUM;
      cloudy[season] += d.cloudy;
      no_cap[season] += d.cap_state == Schedule::CAP_NONE;
      second_cap[season] += d.cap_state == Schedule::CAP_02;
    }
  }
  for (int season = 0; season < 4; ++season) {
    EXPECT_NEAR(windy[season] / days[season], expected[season].windy, 0.015) << season;
    EXPECT_NEAR(cloudy[season] / days[season], expected[season].cloudy, 0.02) << season;
    EXPECT_NEAR(no_cap[season] / days[season], expected[season].no_cap, 0.02) << season;
    EXPECT_NEAR(second_cap[season] / days[season], expected[season].second_cap, 0.02) << season;
  }
  // Measured against windy days only and over all seasons together: the season changes how often
  // there is wind, and about 30% of windy days are medium.
  EXPECT_NEAR(medium / any_wind, 0.30, 0.03);
}
