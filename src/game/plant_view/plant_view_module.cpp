/*
 * Applies the chosen plant view to the scene nodes of the room and runs the two kinds of death: a
 * pixel crumble and a short sprout flash. Model changes and catch-ups only leave marks; flush or a
 * new day then leads to one refresh, which asks the chooser and shows the result. Both deaths end
 * in the same finishing step, which updates the death record and the menu. bind has to run first,
 * since it looks up the nodes and loads the pictures; nodes it does not find are skipped wherever
 * they are used.
 */
#include "game/plant_view/plant_view_module.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "game/plant/plant_topiary_controller.h"
#include "engine/render/sprite.h"
#include "game/plant_view/leaf_fall_controller.h"
#include "game/plant_view/plant_death_controller.h"
#include "game/plant_view/plant_palette_analyzer.h"
#include "game/plant_view/plant_sprout_controller.h"
#include "game/plant_view/plant_topiary_display.h"
#include "game/plant_view/plant_visual_capture.h"

namespace sv {

namespace {

// Every plant picture is a full-canvas layer; another size would stand in the wrong place.
void check_plant_picture_size(const TextureRef& texture, const std::string& file_name) {
  // Only a warning: the picture is used all the same. A null texture passes silently because its
  // absence is reported elsewhere.
  if (texture && (texture->width() != 160 || texture->height() != 90)) {
    log_warning(format("WARNING: %s size is not 160x90. Check Pixelorama export settings.", file_name.c_str()));
  }
}

// Per canvas column, the row a crumbling pixel comes to rest on: just above the first opaque
// pixel of the pot or the shelf, and never lower than the shelf's top row.
std::vector<int> crumble_ground_rows(const TextureRef& pot, const TextureRef& shelf) {
  int shelf_top = -1;
  if (shelf) {
    const Image& img = shelf->image();
    for (int y = 0; y < img.height() && shelf_top < 0; ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.get_pixel(x, y).a > 0.0f) {
          shelf_top = y;
          break;
        }
  }
  // Without an opaque shelf pixel there is no floor to measure from, so the list stays empty.
  if (shelf_top < 0) return {};
  // A shelf starting at row 70 gives every column row 69; a pot whose first opaque pixel in a
  // column is row 50 lifts that column to 49.
  std::vector<int> rows(160, shelf_top - 1);
  for (const TextureRef& t : {pot, shelf}) {
    if (!t) continue;
    const Image& img = t->image();
    for (int x = 0; x < std::min(img.width(), 160); ++x)
      for (int y = 0; y < std::min(img.height(), shelf_top); ++y)
        if (img.get_pixel(x, y).a > 0.0f) {
          rows[static_cast<std::size_t>(x)] = std::min(rows[static_cast<std::size_t>(x)], y - 1);
          break;
        }
  }
  return rows;
}

}  // namespace

void PlantViewModule::bind(Node& room, RoomContext& ctx) {
  // Kept because the finish signal brings no context along; on_crumble_finished reads it, so the
  // context must outlive the binding.
  ctx_ = &ctx;
  pot_ = room.get_node_as<Sprite>("Layers/ClayPot");
  plant_ = room.get_node_as<Sprite>("Layers/Plant");
  sprout_ = room.get_node_as<PlantSproutController>("Layers/PlantSproutController");
  topiary_ = room.get_node_as<PlantTopiaryDisplay>("Layers/PlantTopiaryController");
  death_ = room.get_node_as<PlantDeathController>("Layers/PlantDeathController");
  leaves_ = room.get_node_as<LeafFallController>("Layers/LeafFallController");

  for (int stage = 1; stage <= PlantState::ADULT_TEXTURE_COUNT; ++stage) {
    const std::string path = format(FLOWER_PATH, stage);
    if (!ctx.resources.exists(path)) {
      log_warning(format("Plant texture not found: %s", path.c_str()));
      // The slot stays null, and adult_picture hands that null on to callers, which test for it.
      continue;
    }
    adult_pictures_[static_cast<std::size_t>(stage - 1)] = ctx.resources.load_texture(path);
    check_plant_picture_size(adult_pictures_[static_cast<std::size_t>(stage - 1)], format("plant/flower_%02d.png", stage));
  }
  if (topiary_) topiary_->set_texture_source(PlantTopiaryDisplay::source_from(ctx.resources));
  // The handler captures this module, so the module must live as long as the connection, which is
  // tied to the room's lifetime.
  if (death_) death_->death_animation_finished.connect([this] { on_crumble_finished(); }, room.lifetime());
  if (pot_) {
    if (!pot_->get_texture()) {
      log_warning("plant/clay_pot_0001.png texture is missing.");
      log_warning("Clay pot texture is missing.");
      pot_->hide();
    } else {
      check_plant_picture_size(pot_->get_texture(), "plant/clay_pot_0001.png");
      show_pot();
    }
  }
  if (death_) {
    Sprite* shelf = room.get_node_as<Sprite>("Layers/Shelf");
    death_->set_ground_rows(crumble_ground_rows(pot_ ? pot_->get_texture() : nullptr, shelf ? shelf->get_texture() : nullptr));
  }
}

void PlantViewModule::apply_day(RoomContext& ctx) {
  refresh(ctx, false);
  // Drawn as the models stand now; a later change in this frame marks it again.
  ctx.changes.plant_view = false;
}

void PlantViewModule::on_catch_up(RoomContext&, const CatchUpOutcome& outcome) {
  // A plant that died while the game was closed is shown as an empty pot, without its death.
  if (outcome.plant_died && outcome.moment != CatchUpMoment::START) death_pending_ = true;
}

void PlantViewModule::flush(RoomContext& ctx) {
  if (death_pending_) {
    // Cleared before the refresh, so one death starts at most one crumble. That refresh redraws
    // the whole view and covers an ordinary change waiting in the same flush.
    death_pending_ = false;
    refresh(ctx, true);
    return;
  }
  if (ctx.changes.plant_view) refresh(ctx, false);
}

void PlantViewModule::show_pot() {
  // Without its picture the pot stays hidden, as start-up left it.
  if (pot_ && pot_->get_texture()) pot_->show();
}

// ---- the views --------------------------------------------------------------------------------

void PlantViewModule::refresh(RoomContext& ctx, bool death_found_now) {
  // A refresh replaces a previewed shape with the real plant, so the override naming that shape
  // has to go as well.
  ctx.overrides.debug_visual_topiary_id.clear();
  show_pot();
  DeathAnimationRecord& record = ctx.death_animation;
  // Taken from the running animation rather than from the stored flag, which the chooser would
  // otherwise trust even if nothing is playing.
  record.playing = is_death_playing();

  PlantViewInputs in;
  in.day_index = ctx.view.day_index;
  in.date_key = ctx.view.date_key;
  in.year_seed = ctx.year_seed;
  in.death_record = record;
  in.death_animation_playing = record.playing;
  in.death_found_now = death_found_now;
  const PlantState& shown = drawn_plant(ctx);
  // A developer day's death is played by the developer tools, from the timeline's snapshot.
  if (ctx.view.developer_history) in.death_found_now = false;
  const PlantViewChoice choice = PlantViewChooser::choose(shown, in);

  if (choice.cancel_death_animation) {
    if (death_) death_->cancel_and_clear();
    // A leftover countdown would keep is_death_playing true and later hide a sprout that is
    // legitimately on screen.
    sprout_death_left_ = 0.0;
    record.playing = false;
  }
  switch (choice.view) {
    case PlantView::EMPTY_POT: show_empty_pot(); break;
    case PlantView::SPROUT: show_sprout(ctx, choice); break;
    case PlantView::ADULT: show_adult(ctx, choice); break;
    case PlantView::TOPIARY: show_topiary(ctx, choice); break;
    case PlantView::CRUMBLE:
      // Without a start this is the plant's own crumble, still playing: leave it be.
      if (choice.start_death_animation) start_crumble(ctx, choice);
      break;
  }
}

void PlantViewModule::hide_static_views() {
  if (plant_) plant_->hide();
  if (sprout_) sprout_->hide_sprout();
  if (topiary_) topiary_->hide_topiary();
}

void PlantViewModule::show_empty_pot() {
  // The pot itself is not among the static views and stays as show_pot left it.
  hide_static_views();
  stop_and_clear_leaves();
  green_pixel_count_ = 0;
}

void PlantViewModule::show_sprout(RoomContext& ctx, const PlantViewChoice& choice) {
  if (plant_) plant_->hide();
  if (topiary_) topiary_->hide_topiary();
  green_pixel_count_ = 0;
  if (sprout_) {
    // The picture comes first: show_sprout needs the bridge order walked out of it for the later
    // stages. It is the picture of adult stage 1, whatever stage the sprout is in.
    sprout_->configure(adult_picture(1), choice.tint_level, drawn_plant(ctx).sprout_seed);
    // The developer day's plant is drawn at its tint level (the live plant, shown while the
    // panel is hidden, keeps its dry days).
    const bool developer_plant = ctx.view.developer_history && ctx.view.drawn_plant == ctx.view.plant;
    const int dryness = developer_plant ? choice.tint_level : choice.dry_days;
    sprout_->show_sprout(choice.growth_stage, dryness, ctx.view.window_dust_blocks_growth);
  }
  // The list is empty, so nothing could be shed from a sprout even if the choice asked for it.
  apply_leaves(choice, {});
}

void PlantViewModule::show_adult(RoomContext& ctx, const PlantViewChoice& choice) {
  if (sprout_) sprout_->hide_sprout();
  if (topiary_) topiary_->hide_topiary();
  const TextureRef picture = adult_picture(choice.adult_stage);
  if (!picture) {
    if (plant_) plant_->hide();
    green_pixel_count_ = 0;
    log_warning(format("Missing plant texture for stage %d", choice.adult_stage));
    // Stops new leaves but leaves those in the air to finish their fall, as LeafFallMode::STOP
    // does.
    if (leaves_) leaves_->configure({}, 0, false);
    return;
  }
  // Rebuilt on every view refresh: that is a day, a care action or a resume, never a frame.
  const TintAnalysis analysis = PlantPaletteAnalyzer::build_tinted_texture(picture, choice.tint_level);
  if (plant_) {
    plant_->set_texture(analysis.texture);
    plant_->show();
  }
  // Counted on the tinted pass, and set to 0 by the views that do not show an adult picture.
  green_pixel_count_ = analysis.green_pixel_count;
  apply_leaves(choice, analysis.leaf_sources);
  log_info(format("Day %d plant: stage=%d texture=flower_%02d.png dry=%d tint=%d green_pixels=%d",
                  ctx.view.day_index + 1, choice.adult_stage, choice.adult_stage, choice.dry_days,
                  choice.tint_level, green_pixel_count_));
}

void PlantViewModule::show_topiary(RoomContext& ctx, const PlantViewChoice& choice) {
  if (plant_) plant_->hide();
  if (sprout_) sprout_->hide_sprout();
  green_pixel_count_ = 0;
  const bool shown = topiary_ && topiary_->show_topiary(choice.topiary_id);
  // In developer history the plant on screen may not be the live one, so a missing picture must
  // not strip the live plant of its shape.
  if (!shown && !ctx.view.developer_history) {
    // Only the pot is on screen until the next refresh.
    ctx.plant.clear_topiary();
    ctx.changes.save = true;
    ctx.changes.menu = true;
  }
  // A failed shape passes an empty list, so the leaf level may stand but there is nowhere for a
  // leaf to fall from.
  apply_leaves(choice, shown ? topiary_->get_leaf_sources() : std::vector<LeafSource>{});
}

void PlantViewModule::start_crumble(RoomContext& ctx, const PlantViewChoice& choice) {
  PlantCaptureInputs capture;
  capture.sprout = sprout_;
  capture.topiary = topiary_;
  capture.flower_01 = adult_picture(1);
  capture.adult_picture = adult_picture(choice.adult_stage);
  // play_death_of sets the override while it replays an earlier plant, whose seed may differ from
  // that of the plant drawn now.
  capture.sprout_seed = crumble_sprout_seed_ ? *crumble_sprout_seed_ : drawn_plant(ctx).sprout_seed;
  capture.light_blocked = ctx.view.window_dust_blocks_growth;
  // Captured before the views are hidden below, because a hidden topiary returns no pixels.
  const PlantVisualSnapshot snapshot = capture_plant_visual(choice, capture);

  stop_and_clear_leaves();
  hide_static_views();
  green_pixel_count_ = 0;
  DeathAnimationRecord& record = ctx.death_animation;
  // On a developer day the stored record is left alone, so a replayed death does not count as the
  // live plant's own.
  if (!ctx.view.developer_day) {
    record = choice.death_record;
    ctx.changes.save = true;
  }
  // Set after the assignment above, which overwrites the whole record.
  record.playing = true;
  // Replanting waits for the crumble's end.
  ctx.changes.menu = true;
  log_info(format("PlantView: death animation started: date=%s seed=%lld pixels=%d", choice.death_record.date_key.c_str(),
                  static_cast<long long>(choice.death_seed), static_cast<int>(snapshot.pixels.size())));
  if (death_) {
    death_->start_death_from_snapshot(snapshot, choice.death_seed);
  } else {
    // Without the node no finish signal would arrive, so the death is closed at once.
    on_crumble_finished();
  }
}

void PlantViewModule::on_crumble_finished() {
  if (!ctx_) return;
  RoomContext& ctx = *ctx_;
  if (plant_) plant_->hide();
  show_pot();
  DeathAnimationRecord& record = ctx.death_animation;
  if (!ctx.view.developer_day) {
    // Marking the record completed is what lets the chooser skip this death for the rest of the
    // day. The playing flag is cleared afterwards, because the finished record is a copy of the
    // old one.
    record = PlantViewChooser::finished_record(record, ctx.view.day_index);
    ctx.changes.save = true;
  }
  record.playing = false;
  ctx.changes.menu = true;
}

// ---- developer tools ---------------------------------------------------------------------------

const PlantState& PlantViewModule::drawn_plant(const RoomContext& ctx) const {
  // The view may point at another plant than the live one; without such a pointer the live plant
  // is drawn.
  return ctx.view.drawn_plant ? *ctx.view.drawn_plant : ctx.plant;
}

bool PlantViewModule::is_death_playing() const {
  // The sprout flash does not run in the death node, so its remaining time has to be asked
  // separately.
  return (death_ && death_->is_playing()) || sprout_death_left_ > 0.0;
}

// Ends the animation without the finishing step, so the record is not marked completed.
void PlantViewModule::cancel_death(RoomContext& ctx) {
  if (death_) death_->cancel_and_clear();
  sprout_death_left_ = 0.0;
  ctx.death_animation.playing = false;
}

void PlantViewModule::update(RoomContext&, double delta) {
  // Returns while no flash runs; otherwise each frame would end it again and hide a growing
  // sprout.
  if (sprout_death_left_ <= 0.0) return;
  sprout_death_left_ -= delta;
  if (sprout_death_left_ <= 0.0) end_sprout_death();
}

void PlantViewModule::start_sprout_death(RoomContext& ctx, const PlantState& before) {
  stop_and_clear_leaves();
  // A crumble still running would otherwise play over the flash and send its own finish signal in
  // the middle of it.
  if (death_) death_->cancel_and_clear();
  if (plant_) plant_->hide();
  if (topiary_) topiary_->hide_topiary();
  if (pot_) pot_->show();
  green_pixel_count_ = 0;
  if (sprout_) {
    // configure ignores the tint argument; the dry look comes from the second argument of
    // show_sprout below.
    sprout_->configure(adult_picture(1), SPROUT_DEATH_DRYNESS, before.sprout_seed);
    sprout_->show_sprout(before.get_growth_stage(), SPROUT_DEATH_DRYNESS, ctx.view.window_dust_blocks_growth);
  }
  // update counts this down and calls end_sprout_death when it reaches zero or less.
  sprout_death_left_ = SPROUT_DEATH_SECONDS;
  ctx.death_animation.playing = true;
  ctx.changes.menu = true;
  log_info(format("PlantView: death animation started: date=%s sprout flash %.1fs", ctx.view.date_key.c_str(),
                  SPROUT_DEATH_SECONDS));
}

void PlantViewModule::end_sprout_death() {
  sprout_death_left_ = 0.0;
  if (sprout_) sprout_->hide_sprout();
  if (plant_) plant_->hide();
  if (pot_) pot_->show();
  // Shares the crumble's ending, so the record and the menu are handled in one place.
  on_crumble_finished();
}

void PlantViewModule::play_death_of(RoomContext& ctx, const PlantState& before, int64_t seed) {
  if (before.visual_growth_phase == PlantState::PHASE_SPROUT || before.visual_growth_phase == PlantState::PHASE_BRIDGE) {
    start_sprout_death(ctx, before);
    return;
  }
  PlantState dying = before;
  // Only the copy is marked dead; the caller's state stays as it was.
  dying.is_dead = true;
  PlantViewInputs in;
  in.day_index = ctx.view.day_index;
  in.date_key = ctx.view.date_key;
  in.death_found_now = true;
  PlantViewChoice choice = PlantViewChooser::choose(dying, in);
  if (!choice.start_death_animation) return;
  // The inputs carry no year seed, so the seed worked out by the chooser is replaced by the
  // caller's.
  choice.death_seed = seed;
  if (death_) death_->cancel_and_clear();
  crumble_sprout_seed_ = before.sprout_seed;
  start_crumble(ctx, choice);
  // Limited to this one call; a later crumble goes back to the seed of the drawn plant.
  crumble_sprout_seed_.reset();
}

bool PlantViewModule::show_topiary_preview(RoomContext& ctx, const std::string& shape_id) {
  // The preview bypasses refresh, so it has to stop a running death and clear the leaves and views
  // itself. It does not change the plant model, and it returns false when there is no picture to
  // show.
  cancel_death(ctx);
  stop_and_clear_leaves();
  hide_static_views();
  show_pot();
  green_pixel_count_ = 0;
  return topiary_ && topiary_->show_topiary(shape_id);
}

void PlantViewModule::start_leaf_fall_test(RoomContext& ctx) {
  const PlantState& plant = drawn_plant(ctx);
  if (!leaves_) return;
  if (!PlantViewChooser::can_use_leaf_fall(plant)) {
    stop_and_clear_leaves();
    return;
  }
  constexpr int kTestLevel = 4;
  // Needs the shape to be on screen, not just active in the model; otherwise the test falls
  // through to the adult picture.
  if (plant.topiary_active && topiary_ && topiary_->is_showing()) {
    leaves_->configure(topiary_->get_leaf_sources(), kTestLevel, true);
    return;
  }
  const TextureRef picture = adult_picture(std::clamp(plant.get_adult_stage(), 1, PlantState::ADULT_TEXTURE_COUNT));
  if (!picture) return;
  // Tinted only to get the leaf sources; the plant sprite keeps the texture it has.
  const TintAnalysis analysis = PlantPaletteAnalyzer::build_tinted_texture(picture, kTestLevel);
  leaves_->configure(analysis.leaf_sources, kTestLevel, true);
}

// ---- leaves -----------------------------------------------------------------------------------

void PlantViewModule::apply_leaves(const PlantViewChoice& choice, const std::vector<LeafSource>& sources) {
  if (!leaves_) return;
  switch (choice.leaf_fall) {
    case LeafFallMode::STOP_AND_CLEAR: stop_and_clear_leaves(); break;
    case LeafFallMode::STOP: leaves_->configure({}, 0, false); break;
    case LeafFallMode::SHED: leaves_->configure(sources, choice.leaf_level, true); break;
  }
}

void PlantViewModule::stop_and_clear_leaves() {
  if (!leaves_) return;
  // Shedding is switched off before the air is emptied, so no new leaf follows the cleared ones.
  leaves_->configure({}, 0, false);
  leaves_->stop_and_clear();
}

TextureRef PlantViewModule::adult_picture(int stage) const {
  // Valid stages start at 1, so stage 1 reads slot 0. A null result means either a stage out of
  // range or a picture that was not found in bind.
  if (stage < 1 || stage > PlantState::ADULT_TEXTURE_COUNT) return nullptr;
  return adult_pictures_[static_cast<std::size_t>(stage - 1)];
}

// ---- developer tools ----------------------------------------------------------------------------

namespace {

std::string upper(std::string text) {
  // toupper is undefined for negative values other than EOF, and a plain char may be negative,
  // hence the cast to unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void PlantViewModule::developer_actions(const RoomContext& ctx, DeveloperActions& actions) {
  actions.add("topiary.auto", "AUTO", [](RoomContext& c, DeveloperRefresh& refresh) {
    c.overrides.debug_visual_topiary_id.clear();
    // The day view is worked out again after the override is cleared, and the marks then let flush
    // redraw the plant.
    update_day_view(c);
    c.changes.plant_view = c.changes.menu = true;
    refresh.lighting = true;
  });
  for (const TopiaryDefinition& d : PlantTopiaryController::TOPIARY_DEFINITIONS) {
    const std::string id(d.id), key(d.name_key);
    // An empty translation, or one equal to its key, counts as missing, and the button shows the
    // shape id instead.
    const std::string name = ctx.translations.translate(key);
    actions.add("topiary." + id, upper(name.empty() || name == key ? id : name),
                [this, id](RoomContext& c, DeveloperRefresh& refresh) {
                  show_topiary_preview(c, id);
                  // Set after the preview and without marking the plant view as changed, since a
                  // refresh would clear the override again.
                  c.overrides.debug_visual_topiary_id = id;
                  refresh.lighting = true;
                });
  }
  actions.add("leaves.test", "Leaf Fall Test", [this](RoomContext& c, DeveloperRefresh&) { start_leaf_fall_test(c); });
  actions.add("leaves.stop", "Leaf Fall Stop", [this](RoomContext&, DeveloperRefresh&) { stop_and_clear_leaves(); });
}

void PlantViewModule::developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) {
  // Cancelling comes first, so a death requested by the same refresh is not stopped as soon as it
  // starts.
  if (refresh.cancel_death) cancel_death(ctx);
  if (refresh.stop_leaves) stop_and_clear_leaves();
  // Crumbled in the order of the developer day shown now.
  if (refresh.death_of)
    play_death_of(ctx, *refresh.death_of, PlantViewChooser::death_seed(ctx.year_seed, ctx.view.day_index));
}

void PlantViewModule::developer_status(const RoomContext& ctx, DeveloperStatus& status) const {
  if (death_)
    status.line(DeveloperBlock::PLANT,
                format("DEATH STATE: %s DAY: %d PIXELS LEFT: %d FALLING: %d", death_->get_state_name(),
                       ctx.death_animation.day_index, death_->get_remaining_source_pixel_count(),
                       death_->get_falling_pixel_count()));
  const TopiaryDefinition* drawn =
      topiary_ && topiary_->is_showing() ? PlantTopiaryDisplay::get_definition(topiary_->get_active_shape()) : nullptr;
  // The temporary string lives until format has returned, so the pointer handed to it stays valid.
  // Without a shape on screen the line shows a dash.
  status.line(DeveloperBlock::CARE,
              format("TOPIARY TEXTURE: %s", drawn ? std::string(drawn->texture_path).c_str() : "-"));
  if (sprout_) {
    // Reads 32,14 when no picture gave a bridge, so the pixel count on the next line is what tells
    // whether one exists.
    const Vec2i attach = sprout_->get_bridge_attachment();
    status.line(DeveloperBlock::CARE, format("BRIDGE ATTACH: %d,%d", attach.x, attach.y));
    status.line(DeveloperBlock::CARE, format("BRIDGE PIXELS: %d", sprout_->get_bridge_pixel_count()));
  }
}

}  // namespace sv
