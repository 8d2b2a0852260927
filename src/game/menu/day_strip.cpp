/*
 * Turns a plant's watering record into a list of day cells and paints them as small marks on the
 * menu canvas. day_strip_cells picks one kind per day, oldest first; the view stores that list,
 * places each index with cell_rect and paints it through draw_mark. The legend swatch paints
 * through the same helper, so its mark matches the strip's cell of that kind.
 */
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
  // An age of 3 gives a span of 4: back runs 3, 2, 1 and TODAY follows the loop. An age of 40 is
  // cut to 29 settled days and today.
  for (int64_t back = span - 1; back >= 1; --back) {
    const std::string key = DateService::add_days(today, -back);
    // The blocked set is asked about watered days alone, so an unwatered day stays DRY even when
    // it is in the set.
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

std::vector<Rect2i> day_cell_mark(DayCell cell) {
  constexpr int W = DayStripView::CELL_W, H = DayStripView::CELL_H;
  switch (cell) {
    case DayCell::WATERED: return {{0, 0, W, H}};
    case DayCell::DRY: return {{0, 0, W, 1}, {0, H - 1, W, 1}, {0, 1, 1, H - 2}, {W - 1, 1, 1, H - 2}};
    case DayCell::BLOCKED: return {{W / 2, H / 2 - 1, 1, 2}};
    case DayCell::TODAY: return {{0, H - 1, W, 1}};
  }
  return {};
}

namespace {
void draw_mark(DrawContext& context, DayCell cell, Vec2i at, const Rect2i& clip) {
  for (Rect2i r : day_cell_mark(cell)) {
    r.x += at.x;
    r.y += at.y;
    r = r.intersection(clip);
    if (!r.empty()) context.draw_rect(r, day_cell_colour(cell));
  }
}
}  // namespace

DayStripView::DayStripView() : DayStripView("DayStrip") {}
DayStripView::DayStripView(std::string name) : Control(std::move(name)) { set_mouse_filter(MOUSE_FILTER_IGNORE); }

void DayStripView::set_cells(std::vector<DayCell> cells) {
  // The list runs oldest first, so cutting at the front keeps the newest days.
  if (cells.size() > static_cast<size_t>(DAYS)) cells.erase(cells.begin(), cells.end() - DAYS);
  // An unchanged list asks for no redraw, so a refresh with the same days costs no painting.
  if (cells == cells_) return;
  cells_ = std::move(cells);
  queue_redraw();
}

Rect2i DayStripView::cell_rect(int index) {
  const int column = index % PER_ROW, row = index / PER_ROW;
  // Index 22 is column 7 of row 1: x = 7 * 4 + 1 * 1 = 29, y = 5.
  const int x = column * (CELL_W + CELL_GAP) + (column / GROUP) * GROUP_GAP;
  return {x, row * (CELL_H + ROW_GAP), CELL_W, CELL_H};
}

Vec2i DayStripView::_get_minimum_size() const {
  // The last cell ends furthest right and lowest: 58 + 3 by 5 + 4, so 61 x 9.
  const Rect2i last = cell_rect(DAYS - 1);
  return {last.x + last.w, last.y + last.h};
}

void DayStripView::_draw_control(DrawContext& context, const Rect2i& clip) {
  for (size_t i = 0; i < cells_.size(); ++i) draw_mark(context, cells_[i], cell_rect(static_cast<int>(i)).position(), clip);
}

DaySwatch::DaySwatch(std::string name, DayCell cell) : Control(std::move(name)), cell_(cell) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  set_v_size_flags(SIZE_SHRINK_CENTER);
}

void DaySwatch::_draw_control(DrawContext& context, const Rect2i& clip) { draw_mark(context, cell_, {0, 0}, clip); }

}  // namespace sv
