// The plant's last days at a glance, for the Journal: one cell per day of the current plant's
// life up to today (at most DAYS), oldest first. A watered day counts only when the window let
// the light through; any other settled day is dry; today is still open.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/control.h"

namespace sv {

class PlantState;

enum class DayCell { WATERED, BLOCKED, DRY, TODAY };

// Empty when the plant is dead (the pot is empty) or has no planting date.
std::vector<DayCell> day_strip_cells(const PlantState& plant, const std::set<std::string>& blocked_days,
                                     const std::string& today);

// The cell colours, taken from the room's palette (leaf, dust grey, dry clay, paper).
Color day_cell_colour(DayCell cell);

// The canvas pixels of one cell's mark inside a CELL_W x CELL_H box: each kind has its own shape
// as well as its own colour, so the strip reads without telling the colours apart: a watered day
// is a filled cell, a dry day a hollow one, a day behind a dirty window a dot, and today a bar
// along the bottom (still to be written).
std::vector<Rect2i> day_cell_mark(DayCell cell);

// Draws the cells in canvas pixels: two rows of 15 days, CELL_W x CELL_H each, a gap after every
// fifth day so the days can be counted.
class DayStripView : public Control {
 public:
  static constexpr int DAYS = 30;
  static constexpr int PER_ROW = 15;
  static constexpr int CELL_W = 3;
  static constexpr int CELL_H = 4;
  static constexpr int GROUP = 5;
  static constexpr int GROUP_GAP = 1;
  static constexpr int CELL_GAP = 1;
  static constexpr int ROW_GAP = 1;

  DayStripView();
  explicit DayStripView(std::string name);

  void set_cells(std::vector<DayCell> cells);
  const std::vector<DayCell>& cells() const { return cells_; }
  // The cell's rectangle inside the strip.
  static Rect2i cell_rect(int index);

 protected:
  Vec2i _get_minimum_size() const override;
  void _draw_control(DrawContext& context, const Rect2i& clip) override;

 private:
  std::vector<DayCell> cells_;
};

// A small square of one cell's colour, for the legend.
class DaySwatch : public Control {
 public:
  DaySwatch(std::string name, DayCell cell);

 protected:
  Vec2i _get_minimum_size() const override { return {DayStripView::CELL_W, DayStripView::CELL_H}; }
  void _draw_control(DrawContext& context, const Rect2i& clip) override;

 private:
  DayCell cell_;
};

}  // namespace sv
