// The four care actions and the catch-up to today, as plain code over the room context. They
// change the models and the statistics, set the care status and mark what has to follow (save,
// menu snapshot, plant or dust view); they touch no scene node. Each returns what happened for
// the caller to show and play.
#pragma once

#include <string>

#include "game/room/care_outcome.h"
#include "game/room/room_context.h"

namespace sv {

// The care status of a refusal on a day already settled; ctx.care_resume_date says when care
// resumes.
inline constexpr const char* CARE_SETTLED_DAY_KEY = "CARE_SETTLED_DAY";

// The day care resumes when today is a day the plant has already settled (a clock that ran
// ahead, or one set back); "" when care is open today.
std::string settled_day_resume_date(const RoomContext& ctx);

CareOutcome care_water(RoomContext& ctx);
CareOutcome care_wipe_window(RoomContext& ctx);
CareOutcome care_replant(RoomContext& ctx);
CareOutcome care_trim(RoomContext& ctx);
CareOutcome run_care_action(RoomContext& ctx, CareAction action);

// The effective plant is dead and no death animation is playing.
bool can_replant_now(const RoomContext& ctx);
// Whether the next topiary shape may be applied now (the shape follows the cycle).
TopiaryEligibility next_topiary_eligibility(const RoomContext& ctx);

// Start-up: loads the plant from the file (plants a first one on an empty record), restores the
// death-animation record and brings the plant and the dust up to today.
CatchUpOutcome load_plant_for_today(RoomContext& ctx);
// Brings the dust and the plant up to today: settles the days since the last one, counts missed
// days and a loss. Refused (ran false) without a date or a planted plant.
CatchUpOutcome catch_up_to_today(RoomContext& ctx, CatchUpMoment moment);

// Whether a new real day has begun since the plant was last brought up to date. It runs every
// frame, so it remembers the last pair of dates it found settled.
class CatchUpGate {
 public:
  bool is_due(const RoomContext& ctx);

 private:
  std::string settled_today_;
  std::string settled_processed_;
};

}  // namespace sv
