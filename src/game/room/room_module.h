// A feature of the room (plant view, dust view, lighting, props, menu, ...): one folder under
// src/game/, one class derived from RoomModule, created and held by RoomDirector in the order of
// its module list (room_director.cpp, create_modules). Every hook gets the room context; a module
// changes the models only through the care actions and marks what it changed in ctx.changes.
//
// When the hooks run:
//   bind         start-up, once, after the save file and the models are loaded and before the
//                plant is brought up to today. Find the module's nodes under `room` here and
//                keep typed pointers; no path lookups afterwards.
//   apply_day    a day is applied to the room: the first day at start-up, a new day index, a new
//                real date, a resume. ctx.view holds the day. Modules run in list order, which is
//                the order of applying a day.
//   apply_phase  the lighting is applied: after every day application and when the phase of the
//                day changes within a day.
//   update       every frame after the day update, unless the platform has paused the game.
//                A window sleeps between frames while nothing is due: time_to_next_update says
//                when the module's update next changes something by itself (an animation's next
//                frame); the director adds the clock's next minute, which brings every change of
//                the day, the phase and the date.
//   on_key       a key press (no repeats) that no earlier module took; true takes it.
//   on_care      right after a care action, with what it did (the module shows or plays it).
//   on_catch_up  right after the models were brought up to today (the day may not be applied
//                yet in this frame: act on it in flush).
//   flush        end of a frame in which something was marked, after the day application and
//                before the save; redraw what ctx.changes names.
//   after_save   the file was just written (a flush, a pause, a close): once per write.
//   after_failed_save  a write of the file was tried and failed (the old file stays, memory
//                keeps everything): once per failed write. A refused save (a developer fresh
//                start) tries nothing and calls neither hook.
//   on_pause     the game is paused (the window lost focus, or the platform asked), before the
//                scene stops; on_resume when it runs again, before the room is brought up to now.
//   on_startup_reveal  the splash has revealed the room (once; never without the splash).
//   on_save_reloaded  the save file's contents were replaced: a save unreadable at start-up has
//                just been read, or a cloud save that came after start-up won. Read again
//                what bind read from it (settings); the day is applied right after.
//   developer_actions  developer mode only, once after every module has bound: the module
//                offers its developer actions (developer_hook.h) by id; the panel's description
//                in ui/ places them.
//   developer_status   developer mode only, whenever the panel's texts are rewritten (after each
//                developer action or key, a flush, a day application): the module writes its
//                status lines, its status labels and the texts of its buttons.
//   developer_refresh  developer mode only, right after a developer action or key: redo what
//                the refresh names of this module's own (light the room again, restart the
//                clouds, play a developer day's death, ...).
#pragma once

#include <limits>
#include "engine/scene/input_event.h"
#include "game/room/care_outcome.h"
#include "game/room/developer_hook.h"
#include "game/room/room_context.h"

namespace sv {

class Node;

class RoomModule {
 public:
  virtual ~RoomModule() = default;

  virtual void bind(Node& room, RoomContext& ctx) = 0;
  virtual void apply_day(RoomContext& ctx) { (void)ctx; }
  virtual void apply_phase(RoomContext& ctx) { (void)ctx; }
  virtual void update(RoomContext& ctx, double delta) {
    (void)ctx;
    (void)delta;
  }
  // Seconds until update() next has work of its own; infinity (the default) when only the
  // clock's minute, the day or input give it any.
  virtual double time_to_next_update(const RoomContext& ctx) const {
    (void)ctx;
    return std::numeric_limits<double>::infinity();
  }
  // How much later than that the update may come (0: on time): a window then wakes once for it
  // and for something due a little after it (Node::_process_slack).
  virtual double update_slack(const RoomContext& ctx) const {
    (void)ctx;
    return 0.0;
  }
  virtual bool on_key(RoomContext& ctx, const InputEvent& event) {
    (void)ctx;
    (void)event;
    return false;
  }
  virtual void on_care(RoomContext& ctx, const CareOutcome& outcome) {
    (void)ctx;
    (void)outcome;
  }
  virtual void on_catch_up(RoomContext& ctx, const CatchUpOutcome& outcome) {
    (void)ctx;
    (void)outcome;
  }
  virtual void flush(RoomContext& ctx) { (void)ctx; }
  virtual void after_save(RoomContext& ctx) { (void)ctx; }
  virtual void after_failed_save(RoomContext& ctx) { (void)ctx; }
  virtual void on_pause(RoomContext& ctx) { (void)ctx; }
  virtual void on_resume(RoomContext& ctx) { (void)ctx; }
  virtual void on_startup_reveal(RoomContext& ctx) { (void)ctx; }
  virtual void on_save_reloaded(RoomContext& ctx) { (void)ctx; }
  virtual void developer_actions(const RoomContext& ctx, DeveloperActions& actions) {
    (void)ctx;
    (void)actions;
  }
  virtual void developer_status(const RoomContext& ctx, DeveloperStatus& status) const {
    (void)ctx;
    (void)status;
  }
  virtual void developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) {
    (void)ctx;
    (void)refresh;
  }
};

}  // namespace sv
