// What a care action or a catch-up to today did: the care code (src/game/care) returns these and
// every module may react to them (RoomModule::on_care, on_catch_up), so they live with the room's
// shared vocabulary rather than with the actions.
#pragma once

#include <string>

namespace sv {

enum class CareAction { WATER, WIPE_WINDOW, REPLANT, TRIM };

enum class CareRefusal {
  NONE,
  DEVELOPER_DAY,  // the developer day override is on: the developer timeline takes care actions
  PLANT_DEAD,
  ALREADY_WATERED,
  WINDOW_CLEAN,
  ALREADY_WIPED,
  PLANT_ALIVE,
  DEATH_ANIMATION_PLAYING,
  TRIM_NOT_ALLOWED,  // see trim_reason
  DAY_SETTLED,       // today is a day the plant has already settled (the clock was ahead)
};

enum class CareSound { NONE, WATER, WIPE_WINDOW };

struct CareOutcome {
  CareAction action = CareAction::WATER;
  bool done = false;
  CareRefusal refusal = CareRefusal::NONE;
  // The topiary eligibility's reason of a refused trim ("not_adult", "missing_asset", ...).
  std::string trim_reason;
  CareSound sound = CareSound::NONE;
};

// When the models are brought up to today.
enum class CatchUpMoment {
  START,    // the plant is loaded from the file: a death found now is counted, not played
  NEW_DAY,  // the first frame of a new real date while the game runs
  RESUME,   // the platform resumed the game or the window regained focus
};

struct CatchUpOutcome {
  CatchUpMoment moment = CatchUpMoment::START;
  bool ran = false;
  int missed_days = 0;
  bool plant_died = false;  // the plant died in the days just settled
};

}  // namespace sv
