// Who sits at the window today: the cat (rolled by the real date) or else, maybe, the bird
// (rolled by the day of the year). A cat day has no bird.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/color.h"
#include "game/visitors/cat_controller.h"
#include "game/visitors/window_bird.h"

namespace sv {

class WindowVisitors {
 public:
  // Developer cat mode.
  static constexpr int CAT_MODE_AUTO = 0;
  static constexpr int CAT_MODE_FORCED_ON = 1;
  static constexpr int CAT_MODE_FORCED_OFF = 2;

  // `cat` may be null (no cat in the scene). The bird is configured through bird().
  void bind(CatController* cat) { cat_ = cat; }

  // Every day application: the effective date key, the visual day index, the save's year seed,
  // the effective weather mode and the day phase (WindowBird's codes).
  void apply_for_date(const std::string& date_key, int visual_day, int64_t year_seed,
                      int weather_mode, int day_phase);
  // After a change of day phase (the cat keeps its state).
  void refresh(int weather_mode, int day_phase);
  void update(double delta) { bird_.update(delta); }
  double time_to_next_update() const { return bird_.time_to_next_update(); }

  void set_cat_developer_mode(int mode) { cat_mode_ = mode; }
  void set_cat_developer_offset(std::optional<int> offset) { cat_offset_ = offset; }

  bool is_cat_visible() const { return cat_ && cat_->is_cat_visible(); }
  const CatDayRoll& cat_day_roll() const { return cat_day_roll_; }
  const std::string& applied_cat_date_key() const { return applied_cat_date_key_; }
  WindowBird& bird() { return bird_; }
  const WindowBird& bird() const { return bird_; }

 private:
  CatController* cat_ = nullptr;
  WindowBird bird_;
  std::string applied_cat_date_key_;
  CatDayRoll cat_day_roll_;
  int cat_mode_ = CAT_MODE_AUTO;
  std::optional<int> cat_offset_;
};

}  // namespace sv
