// The texts of the day's prop and wind states, for the day log lines and the developer label.
#pragma once

#include <string>
#include <vector>

namespace sv {

const char* wind_direction_to_string(int direction);        // "LEFT_TO_RIGHT" / "RIGHT_TO_LEFT"
const char* short_wind_direction(int direction);            // "L>R" / "R<L"
const char* tree_wind_strength_to_string(int strength);     // "NONE" / "LIGHT" / "MEDIUM"
std::string sticker_ids_to_string(const std::vector<int>& stickers);  // "none" or "1,3"
const char* green_book_state_to_string(int state);
const char* short_green_book_state(int state);
const char* pen_state_to_string(int state);
const char* short_pen_state(int state);
const char* cap_state_to_string(int state);
const char* short_cap_state(int state);
// The day of the month on the wall calendar's page: page_day (1-31) when given, else the
// normalized day in month of the visual day index (0-359).
int calendar_page_day(int visual_day, int page_day = 0);
// "calendar_%02d.png" of that page.
std::string calendar_file_name_for_day(int visual_day, int page_day = 0);

}  // namespace sv
