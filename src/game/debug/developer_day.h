// The developer day: plain code over the room context for what the debug panel and the
// developer's keys do to the developer timeline, the shown plant, the dust lock and the cloud
// runs, and the panel's own status lines. What another module must redo afterwards is left in
// the DeveloperRefresh for the panel to hand round.
#pragma once

#include <string>

#include "game/room/care_outcome.h"
#include "game/room/developer_hook.h"
#include "game/room/room_context.h"

namespace sv::developer_day {

// Switches the day override on and starts the timeline at today's date if it has none.
void ensure_history(RoomContext& ctx);
// Start-up of a developer fresh start, in place of loading the saved plant.
void start_fresh_timeline(RoomContext& ctx, DeveloperRefresh& refresh);
// Marks the shown state to be drawn (the director's next day update applies the day itself).
void show_developer_plant(RoomContext& ctx);
void set_debug_day(RoomContext& ctx, int day_index);
void previous_day(RoomContext& ctx, DeveloperRefresh& refresh);
// Records a missing decision of a living plant as dry; a death entered on the next day is left to
// play (refresh.death_of) and the day moves when it has ended (the pending day).
void next_day(RoomContext& ctx, DeveloperRefresh& refresh);
void move_to_pending_day(RoomContext& ctx);
void step_month(RoomContext& ctx, int delta);
void decide(RoomContext& ctx, WaterDecision decision, DeveloperRefresh& refresh);
void set_dust_lock(RoomContext& ctx, bool locked, int level);
void set_growth_days(RoomContext& ctx, int growth_days);
void shift_topiary(RoomContext& ctx, bool to_end);
void start_timeline(RoomContext& ctx, const std::string& date_key);
void plant_test_reset(RoomContext& ctx, DeveloperRefresh& refresh);
void start_cloud_run(RoomContext& ctx, bool all_days, DeveloperRefresh& refresh);
// A care action refused because the day is a developer day goes into the timeline; false when it
// changed nothing.
bool care(RoomContext& ctx, const CareOutcome& outcome, DeveloperRefresh& refresh);

// The developer day's actions (days, months, decisions, dust, growth, dates, shapes, resets).
void add_actions(DeveloperActions& actions);
// The developer day, its plant, statistics, window and topiary: what the room's context holds.
void write_status(const RoomContext& ctx, DeveloperStatus& status);
void log_day_info(const RoomContext& ctx);
std::string day_label_text(const RoomContext& ctx);

}  // namespace sv::developer_day
