/*
 * Maps prop and wind codes to log texts and picks the image name of the wall calendar's page. The
 * tables are indexed by the state code itself, so their order must follow the constants of
 * YearStateSchedule, and each caller chooses its own text for codes outside its table.
 */
#include "game/calendar/prop_state_texts.h"

#include <algorithm>
#include <array>

#include "engine/core/strings.h"

namespace sv {

namespace {

template <std::size_t N>
const char* text_of(const std::array<const char*, N>& texts, int code, const char* fallback) {
  if (code < 0 || code >= static_cast<int>(N)) return fallback;
  // The entries point to string literals, so the result stays valid after the caller's temporary
  // array is gone.
  return texts[static_cast<std::size_t>(code)];
}

}  // namespace

const char* wind_direction_to_string(int direction) {
  return direction == 1 ? "RIGHT_TO_LEFT" : "LEFT_TO_RIGHT";
}

const char* short_wind_direction(int direction) { return direction == 1 ? "R<L" : "L>R"; }

const char* tree_wind_strength_to_string(int strength) {
  return text_of(std::array<const char*, 3>{"NONE", "LIGHT", "MEDIUM"}, strength, "NONE");
}

std::string sticker_ids_to_string(const std::vector<int>& stickers) {
  if (stickers.empty()) return "none";
  std::string text;
  for (std::size_t i = 0; i < stickers.size(); ++i) {
    if (i > 0) text += ",";
    text += std::to_string(stickers[i]);
  }
  return text;
}

const char* green_book_state_to_string(int state) {
  return text_of(std::array<const char*, 3>{"none", "closed", "open"}, state, "unknown");
}

const char* short_green_book_state(int state) {
  return text_of(std::array<const char*, 3>{"-", "C", "O"}, state, "?");
}

const char* pen_state_to_string(int state) {
  return text_of(std::array<const char*, 5>{"none", "pen_01", "pen_02", "pen_03", "pen_04"}, state, "unknown");
}

const char* short_pen_state(int state) {
  return text_of(std::array<const char*, 5>{"-", "1", "2", "3", "4"}, state, "?");
}

const char* cap_state_to_string(int state) {
  return text_of(std::array<const char*, 3>{"none", "cap", "cap_02"}, state, "unknown");
}

const char* short_cap_state(int state) {
  return text_of(std::array<const char*, 3>{"-", "1", "2"}, state, "?");
}

int calendar_page_day(int visual_day, int page_day) {
  // A page_day below 1 counts as not given. Visual day 45 then gives 45 % 30 + 1 = 16; page 31 can
  // only come from page_day.
  return page_day >= 1 ? std::min(page_day, 31) : std::clamp(visual_day, 0, 359) % 30 + 1;
}

std::string calendar_file_name_for_day(int visual_day, int page_day) {
  return format("calendar_%02d.png", calendar_page_day(visual_day, page_day));
}

}  // namespace sv
