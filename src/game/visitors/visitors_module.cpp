/*
 * Connects the window's cat and bird to the room: it finds their nodes, passes on the day's date,
 * weather and phase, and offers developer controls for them. bind must run first, since it
 * supplies the nodes and pictures. After that apply_day makes the full decision, while refresh
 * only re-checks the bird against the current weather and phase. Developer choices are kept both
 * in ctx.overrides, which the status text reads, and in the visitor objects, which act on them.
 */
#include "game/visitors/visitors_module.h"

#include "engine/render/canvas_item.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/core/strings.h"
#include "game/visitors/cat_controller.h"

namespace sv {

void VisitorsModule::bind(Node& room, RoomContext& ctx) {
  // The room may have no cat node. cat_ is then null, and the uses below check for that.
  auto* cat = cat_ = room.get_node_as<CatController>("Layers/Cat");
  if (cat) cat->configure(room.get_node_as<Sprite>("Layers/Cat/CatSprite"), ctx.resources);
  visitors_.bind(cat);
  // The nodes are bound before the pictures are loaded, because loading also sets the sprite's
  // first texture and the node's base position.
  visitors_.bird().bind(room.get_node_as<CanvasItem>("Layers/Bird"), room.get_node_as<Sprite>("Layers/Bird/BirdSprite"));
  visitors_.bird().load_textures(ctx.resources);
}

void VisitorsModule::apply_day(RoomContext& ctx) {
  const DayView& view = ctx.view;
  // Noting the weather here keeps the next update from refreshing again for a change that this
  // application already covers.
  refreshed_weather_ = view.weather;
  visitors_.apply_for_date(view.date_key, view.visual_day_index, ctx.year_seed, static_cast<int>(view.weather),
                           static_cast<int>(view.phase));
}

void VisitorsModule::apply_phase(RoomContext& ctx) { refresh(ctx); }

void VisitorsModule::update(RoomContext& ctx, double delta) {
  // Catches a weather change between day applications. Only the bird is re-checked, so neither
  // visitor is rolled again.
  if (ctx.view.weather != refreshed_weather_) refresh(ctx);
  visitors_.update(delta);
}

// The bird follows the real day phase; a developer lighting override does not move it.
void VisitorsModule::refresh(const RoomContext& ctx) {
  // Without this assignment update would see the same difference on each call and refresh every
  // time.
  refreshed_weather_ = ctx.view.weather;
  visitors_.refresh(static_cast<int>(ctx.view.weather), static_cast<int>(ctx.view.phase));
}

// ---- developer tools ----------------------------------------------------------------------------

namespace {

const char* yes_no(bool v) { return v ? "YES" : "NO"; }

int cat_mode_code(VisitorDebugMode mode) {
  switch (mode) {
    case VisitorDebugMode::FORCE_ON: return WindowVisitors::CAT_MODE_FORCED_ON;
    case VisitorDebugMode::FORCE_OFF: return WindowVisitors::CAT_MODE_FORCED_OFF;
    case VisitorDebugMode::AUTO: break;
  }
  // AUTO leaves the switch and ends here, as would a value outside the enum.
  return WindowVisitors::CAT_MODE_AUTO;
}

int bird_mode_code(VisitorDebugMode mode) {
  switch (mode) {
    case VisitorDebugMode::FORCE_ON: return WindowBird::MODE_FORCED_ON;
    case VisitorDebugMode::FORCE_OFF: return WindowBird::MODE_FORCED_OFF;
    case VisitorDebugMode::AUTO: break;
  }
  return WindowBird::MODE_AUTO;
}

}  // namespace

void VisitorsModule::developer_actions(const RoomContext&, DeveloperActions& actions) {
  actions.add("bird.mode", "Bird: AUTO", [this](RoomContext& ctx, DeveloperRefresh&) { cycle_bird_mode(ctx); });
  actions.add("bird.anim", "Bird anim", [this](RoomContext& ctx, DeveloperRefresh&) {
    ctx.overrides.cat_debug_mode = VisitorDebugMode::FORCE_OFF;
    // The override feeds the status text and this call feeds the next day application, so both are
    // set together.
    visitors_.set_cat_developer_mode(WindowVisitors::CAT_MODE_FORCED_OFF);
    if (cat_) cat_->hide_cat();
    visitors_.bird().start_animation_cycle(true);
  });
  struct CatMode {
    const char* id;
    const char* text;
    VisitorDebugMode mode;
  };
  for (const CatMode& c : {CatMode{"cat.auto", "Cat AUTO", VisitorDebugMode::AUTO},
                           CatMode{"cat.on", "Cat ON", VisitorDebugMode::FORCE_ON},
                           CatMode{"cat.off", "Cat OFF", VisitorDebugMode::FORCE_OFF}}) {
    // The lambda outlives the loop and its temporary list, so it captures a copy of the mode and
    // not a reference to the entry.
    const VisitorDebugMode mode = c.mode;
    actions.add(c.id, c.text, [this, mode](RoomContext& ctx, DeveloperRefresh&) { set_cat_mode(ctx, mode); });
  }
  actions.add("cat.anim", "Cat Anim", [this](RoomContext&, DeveloperRefresh&) {
    // Skips the idle hold, so the movement can be watched without waiting up to five seconds.
    if (cat_) cat_->restart_animation_now();
  });
  // The number goes into both the id and the label: 0 gives "cat.x0" and "Cat X 0".
  for (int offset : {0, -15})
    actions.add(format("cat.x%d", offset), format("Cat X %d", offset),
                [this, offset](RoomContext& ctx, DeveloperRefresh&) { set_cat_offset(ctx, offset); });
}

void VisitorsModule::set_cat_mode(RoomContext& ctx, VisitorDebugMode mode) {
  ctx.overrides.cat_debug_mode = mode;
  // A forced cat also forces the bird off, in the override and in the bird itself. The other two
  // cat modes leave the bird's mode as it was.
  if (mode == VisitorDebugMode::FORCE_ON) {
    ctx.overrides.bird_debug_mode = VisitorDebugMode::FORCE_OFF;
    visitors_.bird().set_developer_mode(WindowBird::MODE_FORCED_OFF);
  }
  visitors_.set_cat_developer_mode(cat_mode_code(mode));
  // apply_day reads its date, weather and phase from ctx.view, so the view is updated before it
  // runs.
  update_day_view(ctx);
  apply_day(ctx);
}

void VisitorsModule::set_cat_offset(RoomContext& ctx, int offset) {
  // An offset of 0 is a real override and differs from having none, in which case the day's rolled
  // offset is used.
  ctx.overrides.cat_debug_x_override = offset;
  visitors_.set_cat_developer_offset(offset);
  // The offset is only read while the day is being applied, so the day is applied again to move
  // the cat.
  apply_day(ctx);
}

void VisitorsModule::cycle_bird_mode(RoomContext& ctx) {
  DeveloperOverrides& dev = ctx.overrides;
  // Each press moves one step: AUTO, FORCE ON, FORCE OFF, then AUTO again. Only the step to FORCE
  // ON touches the cat's mode.
  switch (dev.bird_debug_mode) {
    case VisitorDebugMode::AUTO:
      dev.bird_debug_mode = VisitorDebugMode::FORCE_ON;
      // Acts at the next application of the visitors.
      dev.cat_debug_mode = VisitorDebugMode::FORCE_OFF;
      visitors_.set_cat_developer_mode(WindowVisitors::CAT_MODE_FORCED_OFF);
      break;
    case VisitorDebugMode::FORCE_ON: dev.bird_debug_mode = VisitorDebugMode::FORCE_OFF; break;
    case VisitorDebugMode::FORCE_OFF: dev.bird_debug_mode = VisitorDebugMode::AUTO; break;
  }
  // Read after the switch, so the bird receives the new mode and not the one it is leaving.
  visitors_.bird().set_developer_mode(bird_mode_code(dev.bird_debug_mode));
  refresh(ctx);
}

// The bird's hours and weather follow a changed lighting at once.
void VisitorsModule::developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) {
  // The parameter has the same name as the method, so this-> is needed to reach the method.
  if (refresh.lighting) this->refresh(ctx);
}

void VisitorsModule::developer_status(const RoomContext& ctx, DeveloperStatus& status) const {
  const DeveloperOverrides& dev = ctx.overrides;
  // Computed anew from the view, not read from the bird. For day indices 0 to 359 it equals the
  // seed that apply_day uses: year seed 1000 on day 0 gives 1000 + 104729 = 105729.
  status.line(DeveloperBlock::CARE, format("BIRD DAY SEED: %lld", static_cast<long long>(WindowBird::day_seed(
                                                                      ctx.year_seed, ctx.view.visual_day_index))));
  const CatDayRoll& roll = visitors_.cat_day_roll();
  status.line(DeveloperBlock::CARE, format("CAT DAY SEED: %u", static_cast<unsigned>(roll.seed)));

  const WindowBird& bird = visitors_.bird();
  const char* bird_mode = dev.bird_debug_mode == VisitorDebugMode::AUTO       ? "AUTO"
                          : dev.bird_debug_mode == VisitorDebugMode::FORCE_ON ? "FORCE ON"
                                                                              : "FORCE OFF";
  status.button_text("bird.mode", format("Bird: %s", bird_mode));
  const char* bird_mode_text = dev.bird_debug_mode == VisitorDebugMode::AUTO       ? "auto"
                               : dev.bird_debug_mode == VisitorDebugMode::FORCE_ON ? "forced on"
                                                                                   : "forced off";
  // Frames count from 0 inside and from 1 in the file names, so frame 0 prints as bird_01.
  status.label("bird", format("%s / %s\nflipped: %s\nx offset: %d\nframe: bird_%02d", bird.is_shown() ? "visible" : "hidden",
                              bird_mode_text, bird.is_flipped() ? "yes" : "no", bird.x_offset(),
                              bird.current_frame() + 1));
  const char* cat_mode = dev.cat_debug_mode == VisitorDebugMode::AUTO       ? "AUTO"
                         : dev.cat_debug_mode == VisitorDebugMode::FORCE_ON ? "ON"
                                                                            : "OFF";
  const bool cat_visible = visitors_.is_cat_visible();
  // The date roll is shown as rolled, even when a forced mode overrules it, so it can differ from
  // the visible line. Without a cat node the frame, hold and offset print as 0 and the phase as a
  // dash.
  status.label("cat", format("CAT MODE: %s\nCAT DATE ROLL: %s\nCAT VISIBLE: %s\nCAT FRAME: %d/4\nCAT PHASE: %s\n"
                             "CAT HOLD LEFT: %.1f\nCAT X OFFSET: %d\nCAT DAY SEED: %u\nBIRD SUPPRESSED BY CAT: %s",
                             cat_mode, yes_no(roll.visible), yes_no(cat_visible),
                             cat_ ? cat_->get_current_frame_number() : 0, cat_ ? cat_->get_phase_name() : "-",
                             cat_ ? cat_->get_phase_time_left() : 0.0, cat_ ? cat_->get_x_offset() : 0,
                             static_cast<unsigned>(roll.seed), yes_no(cat_visible)));
}

}  // namespace sv
