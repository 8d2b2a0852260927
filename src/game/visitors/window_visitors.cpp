/*
 * Chooses between cat and bird for a date. The cat is decided first from its roll and developer
 * mode, and the bird gets its own roll only when no cat shows.
 */
#include "game/visitors/window_visitors.h"

namespace sv {

void WindowVisitors::apply_for_date(const std::string& date_key, int visual_day, int64_t year_seed,
                                    int weather_mode, int day_phase) {
  // The roll is made once per date, so re-applying the day keeps the cat's animation going.
  if (date_key != applied_cat_date_key_) {
    applied_cat_date_key_ = date_key;
    cat_day_roll_ = CatController::roll_for_date(date_key);
  }
  bool cat_shows = cat_day_roll_.visible;
  if (cat_mode_ == CAT_MODE_FORCED_ON) cat_shows = true;
  if (cat_mode_ == CAT_MODE_FORCED_OFF) cat_shows = false;

  if (cat_shows && cat_) {
    const int offset = cat_offset_ ? *cat_offset_ : cat_day_roll_.x_offset;
    if (!cat_->is_cat_visible() || cat_->get_x_offset() != std::min(offset, 0)) cat_->show_cat(offset);
    bird_.hide_for_cat();
    return;
  }
  if (cat_) cat_->hide_cat();
  // Conditions go in before the roll, because apply_day ends with a visibility check that reads
  // the stored weather and phase.
  bird_.set_conditions(weather_mode, day_phase, false);
  bird_.apply_day(year_seed, visual_day);
}

void WindowVisitors::refresh(int weather_mode, int day_phase) {
  bird_.set_conditions(weather_mode, day_phase, is_cat_visible());
}

}  // namespace sv
