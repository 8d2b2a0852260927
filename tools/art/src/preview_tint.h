// The game's recolouring rules, reproduced for the preview only: the month's trees and calendar
// page, and the plant's dryness tint. They let us look at every season and every dry level.
#pragma once

#include "image.h"

namespace sv::art {

void tint_trees_for_month(Image& trees, int month);
void tint_calendar_for_month(Image& page, int month);
void tint_plant_dry(Image& plant, int level);

}  // namespace sv::art
