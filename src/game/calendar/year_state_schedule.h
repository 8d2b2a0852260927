// The year's 360 daily room states (wind, clouds, stickers, book, pen, cap), generated in one pass
// from a seed so that the same save and real year always show the same days.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rng.h"

namespace sv {

struct DayState {
  // False for the empty record (nothing generated yet).
  bool valid = false;
  int wind_direction = 0;      // WIND_LEFT_TO_RIGHT / WIND_RIGHT_TO_LEFT
  int tree_wind_strength = 0;  // TreeWindStrength
  bool cloudy = false;
  std::vector<int> stickers;  // distinct, from 1-4, ascending
  int book_state = 0;
  int pen_state = 0;
  int cap_state = 0;

  bool operator==(const DayState&) const = default;
};

class YearStateSchedule {
 public:
  static constexpr int WIND_LEFT_TO_RIGHT = 0;
  static constexpr int WIND_RIGHT_TO_LEFT = 1;
  struct TreeWindStrength {
    static constexpr int NONE = 0;
    static constexpr int LIGHT = 1;
    static constexpr int MEDIUM = 2;
  };
  static constexpr int BOOK_NONE = 0;
  static constexpr int BOOK_CLOSED = 1;
  static constexpr int BOOK_OPEN = 2;
  static constexpr int PEN_NONE = 0;
  static constexpr int PEN_01 = 1;
  static constexpr int PEN_02 = 2;
  static constexpr int PEN_03 = 3;
  static constexpr int PEN_04 = 4;
  static constexpr int CAP_NONE = 0;
  static constexpr int CAP_01 = 1;
  static constexpr int CAP_02 = 2;

  // Reseeds, empties the list and fills all 360 days in order.
  void generate(int64_t seed);
  // The state of the day index clamped to 0-359; the empty record before any generation.
  DayState get_day_state(int day_index) const;
  bool is_generated() const { return !day_states.empty(); }

  std::vector<DayState> day_states;

 private:
  Rng rng_;
};

}  // namespace sv
