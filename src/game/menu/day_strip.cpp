#include "game/menu/day_strip.h"

#include "engine/render/draw_context.h"
#include "game/calendar/date_service.h"
#include "game/plant/plant_state.h"

namespace sv {

std::vector<DayCell> day_strip_cells(const PlantState& plant, const std::set<std::string>& blocked_days,
                                     const std::string& today) {
  std::vector<DayCell> cells;
  if (plant.is_dead || plant.plant_stage <= 0 || plant.planted_date.empty() || today.empty()) return cells;
  const int64_t age = DateService::days_between(plant.planted_date, today);
  // A planting date after today (the clock went back) shows today alone.
  const int64_t span = age < 0 ? 1 : std::min<int64_t>(age + 1, DayStripView::DAYS);
  for (int64_t back = span - 1; back >= 1; --back) {
    const std::string key = DateService::add_days(today, -back);
    if (plant.get_decision_for_date(key) != WaterDecision::WATERED) {
      cells.push_back(DayCell::DRY);
    } else {
      cells.push_back(blocked_days.count(key) != 0 ? DayCell::BLOCKED : DayCell::WATERED);
    }
  }
  cells.push_back(DayCell::TODAY);
  return cells;
}

Color day_cell_colour(DayCell cell) {
  switch (cell) {
    case DayCell::WATERED: return Color::from_hex("#82c66c");
    case DayCell::BLOCKED: return Color::from_hex("#b4a8a4");
    case DayCell::DRY: return Color::from_hex("#d07c50");
    case DayCell::TODAY: return Color::from_hex("#fbf0dc");
  }
  return Color::white();
}

DayStripView::DayStripView() : DayStripView("DayStrip") {}
DayStripView::DayStripView(std::string name) : Control(std::move(name)) { set_mouse_filter(MOUSE_FILTER_IGNORE); }

void DayStripView::set_cells(std::vector<DayCell> cells) {
  if (cells.size() > static_cast<size_t>(DAYS)) cells.erase(cells.begin(), cells.end() - DAYS);
  if (cells == cells_) return;
  cells_ = std::move(cells);
  queue_redraw();
}

Rect2i DayStripView::cell_rect(int index) {
  const int x = index * (CELL_W + CELL_GAP) + (index / GROUP) * GROUP_GAP;
  return {x, 0, CELL_W, CELL_H};
}

Vec2i DayStripView::_get_minimum_size() const {
  const Rect2i last = cell_rect(DAYS - 1);
  return {last.x + last.w, CELL_H};
}

void DayStripView::_draw_control(DrawContext& context, const Rect2i& clip) {
  for (size_t i = 0; i < cells_.size(); ++i) {
    const Rect2i r = cell_rect(static_cast<int>(i)).intersection(clip);
    if (!r.empty()) context.draw_rect(r, day_cell_colour(cells_[i]));
  }
}

DaySwatch::DaySwatch(std::string name, DayCell cell) : Control(std::move(name)), cell_(cell) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_v_size_flags(SIZE_SHRINK_CENTER);
}

void DaySwatch::_draw_control(DrawContext& context, const Rect2i& clip) {
  const Rect2i r = Rect2i{0, 0, DayStripView::CELL_W, DayStripView::CELL_H}.intersection(clip);
  if (!r.empty()) context.draw_rect(r, day_cell_colour(cell_));
}

}  // namespace sv
