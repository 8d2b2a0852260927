/*
 * Draws a year of daily room states from one seeded random stream, day by day and in a fixed order
 * within the day. Streak memories carry over from one day to the next and can force or redraw a
 * value. Adding, removing or moving a draw therefore changes what the same seed gives from that
 * point on. Lookups afterwards only read the stored list.
 */
#include "game/calendar/year_state_schedule.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "game/calendar/date_service.h"

namespace sv {

namespace {

// Weights are relative to their sum and need not add up to 100.
struct WeightedOption {
  int value;
  double weight;
};

// Draw in [0, sum] and take the first option whose running total reaches it; rounding that
// leaves none qualifying falls back to the last option.
int weighted_pick(Rng& rng, std::span<const WeightedOption> options) {
  double sum = 0.0;
  for (const WeightedOption& o : options) sum += o.weight;
  const double roll = rng.randf_range(0.0, sum);
  double running = 0.0;
  for (const WeightedOption& o : options) {
    running += o.weight;
    // With book weights 34, 33, 33 and a roll of 50, the totals run 34, 67, so the second option
    // is taken.
    if (running >= roll) return o.value;
  }
  return options.back().value;
}

int weighted_pick(Rng& rng, std::initializer_list<WeightedOption> options) {
  return weighted_pick(rng, std::span<const WeightedOption>(options.begin(), options.size()));
}

// Uniform among the listed values other than the previous one, keeping their order.
int pick_other(Rng& rng, std::initializer_list<int> values, int previous) {
  std::vector<int> candidates;
  for (int v : values) {
    if (v != previous) candidates.push_back(v);
  }
  // At least one listed value must differ from the previous one, or the range would end at -1.
  const int64_t index = rng.randi_range(0, static_cast<int64_t>(candidates.size()) - 1);
  return candidates[static_cast<size_t>(index)];
}

std::vector<int> draw_stickers(Rng& rng) {
  const int count = weighted_pick(rng, {{0, 16}, {1, 34}, {2, 32}, {3, 14}, {4, 4}});
  std::vector<int> pool{1, 2, 3, 4};
  std::vector<int> taken;
  for (int i = 0; i < count; ++i) {
    const int64_t pos = rng.randi_range(0, static_cast<int64_t>(pool.size()) - 1);
    taken.push_back(pool[static_cast<size_t>(pos)]);
    // Removing the drawn number from the pool keeps the stickers distinct; the pool of four covers
    // the highest count.
    pool.erase(pool.begin() + pos);
  }
  // Sorted so that the same set compares equal whatever order it was drawn in, which the sticker
  // streak relies on.
  std::sort(taken.begin(), taken.end());
  return taken;
}

// Counts how many days in a row a value has held. With the streak starting at 0, the first update
// gives 1 whether or not the value equals the initial one.
template <typename T>
struct Memory {
  T previous{};
  int streak = 0;
  void update(const T& value) {
    if (value == previous) {
      ++streak;
    } else {
      previous = value;
      streak = 1;
    }
  }
};

}  // namespace

void YearStateSchedule::generate(int64_t seed) {
  rng_.seed(static_cast<uint64_t>(seed));
  day_states.clear();
  day_states.reserve(DateService::NORMALIZED_YEAR_DAYS);

  // "None" is a value like any other for the streaks; wind starts with no previous direction.
  Memory<int> wind{-1, 0};
  Memory<int> book{BOOK_NONE, 0};
  Memory<int> pen{PEN_NONE, 0};
  Memory<std::vector<int>> stickers{{}, 0};

  for (int day = 0; day < DateService::NORMALIZED_YEAR_DAYS; ++day) {
    // The month index counts from 0, months from 1: day 59 is still February and winter, day 60 is
    // March and spring.
    const Season season = DateService::get_season_for_month(DateService::get_month_index(day) + 1);
    DayState s;
    s.valid = true;

    // After five equal days the sixth is forced to the other direction without a random draw, so
    // days do not all use the same number of draws.
    if (wind.streak >= 5) {
      s.wind_direction = wind.previous == WIND_LEFT_TO_RIGHT ? WIND_RIGHT_TO_LEFT : WIND_LEFT_TO_RIGHT;
    } else {
      s.wind_direction = rng_.randf() < 0.5 ? WIND_LEFT_TO_RIGHT : WIND_RIGHT_TO_LEFT;
    }
    wind.update(s.wind_direction);

    if (book.streak >= 4) {
      s.book_state = pick_other(rng_, {BOOK_NONE, BOOK_CLOSED, BOOK_OPEN}, book.previous);
    } else {
      s.book_state = weighted_pick(rng_, {{BOOK_NONE, 34}, {BOOK_CLOSED, 33}, {BOOK_OPEN, 33}});
    }
    book.update(s.book_state);

    // Only a real pen is limited to three days in a row; a run without a pen may go on.
    if (pen.streak >= 3 && pen.previous != PEN_NONE) {
      s.pen_state = pick_other(rng_, {PEN_NONE, PEN_01, PEN_02, PEN_03, PEN_04}, pen.previous);
    } else {
      s.pen_state = weighted_pick(
          rng_, {{PEN_NONE, 35}, {PEN_01, 16.25}, {PEN_02, 16.25}, {PEN_03, 16.25}, {PEN_04, 16.25}});
    }
    pen.update(s.pen_state);

    s.stickers = draw_stickers(rng_);
    // Drawn again once only, so a third equal day is less likely but still possible.
    if (stickers.streak >= 2 && s.stickers == stickers.previous) {
      s.stickers = draw_stickers(rng_);
    }
    stickers.update(s.stickers);

    // These starting values are the autumn ones; the other seasons replace them.
    double windy_probability = 0.24;
    double cloud_low = 0.40, cloud_high = 0.55;
    using CapWeights = std::array<WeightedOption, 3>;
    CapWeights caps{{{CAP_NONE, 30}, {CAP_01, 35}, {CAP_02, 35}}};
    switch (season) {
      case WINTER:
        windy_probability = 0.08;
        cloud_low = 0.45, cloud_high = 0.60;
        caps = CapWeights{{{CAP_NONE, 25}, {CAP_01, 30}, {CAP_02, 45}}};
        break;
      case SPRING:
        windy_probability = 0.16;
        cloud_low = 0.30, cloud_high = 0.45;
        caps = CapWeights{{{CAP_NONE, 35}, {CAP_01, 40}, {CAP_02, 25}}};
        break;
      case SUMMER:
        windy_probability = 0.12;
        cloud_low = 0.15, cloud_high = 0.30;
        caps = CapWeights{{{CAP_NONE, 55}, {CAP_01, 35}, {CAP_02, 10}}};
        break;
      case AUTUMN:
        break;
    }

    // In winter 8% of days are windy, and 30% of those are MEDIUM, about 2.4% of all winter days.
    if (rng_.randf() < windy_probability) {
      s.tree_wind_strength =
          weighted_pick(rng_, {{TreeWindStrength::LIGHT, 70}, {TreeWindStrength::MEDIUM, 30}});
    } else {
      s.tree_wind_strength = TreeWindStrength::NONE;
    }

    // The threshold is itself drawn for each day: in summer a roll of 0.20 is cloudy against 0.25
    // but not against 0.18.
    const double cloud_roll = rng_.randf();
    const double cloud_probability = rng_.randf_range(cloud_low, cloud_high);
    s.cloudy = cloud_roll < cloud_probability;

    s.cap_state = weighted_pick(rng_, std::span<const WeightedOption>(caps));

    day_states.push_back(std::move(s));
  }
}

DayState YearStateSchedule::get_day_state(int day_index) const {
  // Tested before the clamp, whose upper bound would be -1 for an empty list.
  if (day_states.empty()) return DayState{};
  const int index = std::clamp(day_index, 0, static_cast<int>(day_states.size()) - 1);
  return day_states[static_cast<size_t>(index)];
}

}  // namespace sv
