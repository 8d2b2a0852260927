/*
 * Connects the developer panel and keys to the actions the room's modules offer, and passes the
 * effects on. An action runs inside perform, which gives it an empty DeveloperRefresh and then
 * hands the filled one to the modules. Actions are gathered once, on the first day applied or the
 * first action run, because that needs the host's module list. Texts are rewritten from collected
 * status lines, at once after a button or a handled key other than F10, or on a later update
 * through texts_dirty_. Outside developer mode the panel stays hidden and the hooks do next to
 * nothing.
 */
#include <limits>
#include "game/debug/developer_tools_module.h"

#include <algorithm>

#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/canvas_item.h"
#include "engine/resources/packed_scene.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "game/debug/developer_day.h"
#include "game/room/room_host.h"

namespace sv {

using namespace developer_day;

namespace {

constexpr int kSmallFontSize = 2;
constexpr int kButtonMinHeight = 7;

// Node names that every UI-dump path can name again: no spaces, no "/".
std::string node_name_for(const std::string& text) {
  // "Adult 4/15" becomes "Adult_4-15".
  std::string name = text;
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

// A null title means the block's lines are printed without a heading, as happens with CARE.
const char* block_title(DeveloperBlock block) {
  switch (block) {
    case DeveloperBlock::TIME: return "TIME";
    case DeveloperBlock::TREES: return "TREES";
    case DeveloperBlock::PLANT: return "PLANT";
    case DeveloperBlock::WINDOW: return "WINDOW";
    default: return nullptr;
  }
}

std::string status_text_of(const DeveloperStatus& status) {
  std::string text;
  // The order of the enumerators is the order of the text, and COUNT has to stay last for every
  // block to be printed.
  for (int b = 0; b < static_cast<int>(DeveloperBlock::COUNT); ++b) {
    const auto block = static_cast<DeveloperBlock>(b);
    if (const char* title = block_title(block)) {
      text += title;
      text += '\n';
    }
    for (const std::string& line : status.lines(block)) {
      text += line;
      text += '\n';
    }
  }
  return text;
}

// Visits the node itself before its children, depth first. Children are fetched by index, so a
// visit must not add or remove nodes. Callers have to name T, since it cannot be deduced from a
// lambda.
template <class T>
void for_each_in(Node& node, const std::function<void(T&)>& visit) {
  if (auto* t = dynamic_cast<T*>(&node)) visit(*t);
  for (int i = 0; i < node.get_child_count(); ++i) for_each_in<T>(*node.get_child(i), visit);
}

}  // namespace

// ---- binding and the panel ------------------------------------------------------------------------

void DeveloperToolsModule::bind(Node& room, RoomContext& ctx) {
  // Kept for the button callbacks, which receive no context of their own; the context must outlive
  // those connections.
  ctx_ = &ctx;
  // Null if the room is no RoomHost; then no actions are gathered and a refresh only rebuilds the
  // view.
  host_ = dynamic_cast<RoomHost*>(&room);
  menu_overlay_ = room.get_node_as<CanvasItem>("UIOverlay/MainMenuOverlay");
  toggle_item_ = room.get_node_as<CanvasItem>("UIOverlay/TopRightControls/DebugToggleButton");
  toggle_button_ = dynamic_cast<Button*>(toggle_item_);
  day_label_item_ = room.get_node_as<CanvasItem>("Debug/DebugDayLabel");
  day_label_ = dynamic_cast<Label*>(day_label_item_);
  if (day_label_item_) day_label_item_->hide();
  // Hidden, the label is still laid out: with the room's theme it needs no fonts of its own.
  if (day_label_) day_label_->set_theme(ctx.theme());

  if (ctx.overrides.is_mode_active()) {
    ensure_history(ctx);
    build_panel(room, ctx);
    if (toggle_button_) toggle_button_->pressed.connect([this] { show_debug_panel(*ctx_); }, room.lifetime());
  }
  // Without developer mode, or if the description could not be built, the scene's own node is
  // used, so the code below still has something to hide.
  if (!panel_) panel_ = room.get_node_as<Control>(PANEL_PATH);
  if (panel_) panel_->hide();
  if (SceneTree* tree = room.tree()) {
    // The deferred call may run after the room has gone, so it checks the room's lifetime before
    // touching the module or the context.
    std::weak_ptr<void> alive = room.lifetime();
    tree->call_deferred([this, alive, &ctx] {
      if (!alive.expired()) refresh_top_right_controls(ctx);
    });
  }
}

// The scene's DebugPanel is an empty stand-in; in developer mode the described panel takes its
// place (and its place in the drawing order).
void DeveloperToolsModule::build_panel(Node& room, RoomContext& ctx) {
  Node* overlay = room.get_node("UIOverlay");
  if (!overlay) return;
  const auto scene = ctx.resources.load_scene(PANEL_SCENE_PATH);
  std::unique_ptr<Node> built = scene ? scene->instantiate(ctx.resources) : nullptr;
  // A plain pointer beside the owning one: it stays valid after built is moved, because the
  // overlay then owns the same node.
  auto* panel = dynamic_cast<Control*>(built.get());
  if (!panel) {
    log_warning(format("DeveloperTools: %s is not a panel description", PANEL_SCENE_PATH));
    return;
  }
  // Without a node to replace, the panel goes to the end and is drawn last.
  int index = overlay->get_child_count();
  if (Node* stand_in = room.get_node(PANEL_PATH)) {
    // The position is taken before the removal. With children A, panel, B it is 1; after removing
    // and appending the order is A, B, new panel, and moving to 1 puts it between A and B again.
    for (int i = 0; i < overlay->get_child_count(); ++i)
      if (overlay->get_child(i) == stand_in) index = i;
    overlay->remove_child(stand_in);
  }
  overlay->add_child_node(std::move(built));
  overlay->move_child(panel, index);
  panel_ = panel;
  {
    // The room's one theme: its font strikes are already loaded.
    const std::shared_ptr<const Theme>& theme = ctx.theme();
    panel_->set_theme(theme);
    if (toggle_button_) toggle_button_->set_theme(theme);
    if (day_label_) day_label_->set_theme(theme);
  }
}

// Each button of the description names its action in its "action" meta; a button the
// description leaves unnamed takes its action's text as its name.
void DeveloperToolsModule::connect_actions(RoomContext& ctx) {
  // Without a host the flag stays unset, so a later call can try again. With one, the work is done
  // once, or buttons would be connected twice and run their action twice per press.
  if (actions_connected_ || !host_) return;
  actions_connected_ = true;
  for (const auto& module : host_->room_modules()) module->developer_actions(ctx, actions_);
  // The actions are gathered even without a panel, so keys and run_action still work.
  if (!panel_) return;
  const std::weak_ptr<void> alive = panel_->lifetime();
  for_each_in<Button>(*panel_, [&](Button& button) {
    if (!button.has_meta("action")) return;
    const std::string id = button.get_meta("action").as_string();
    const DeveloperAction* action = actions_.find(id);
    // A button whose action nobody offers is hidden, so no dead button is left on the panel.
    if (!action) {
      log_warning(format("DeveloperTools: no module offers the action %s", id.c_str()));
      button.hide();
      return;
    }
    if (button.get_text().empty()) button.set_text(action->text);
    // "Button" is taken as the sign of an unnamed node; names given in the description are kept.
    if (button.get_name() == "Button") button.set_name(node_name_for(action->text));
    buttons_.emplace_back(&button, id);
    button.pressed.connect(
        [this, id] {
          // The connection lasts as long as the panel, so the mode is checked at each press rather
          // than once at connection.
          if (!ctx_ || !ctx_->overrides.is_mode_active()) return;
          run_action(*ctx_, id);
          release_ui_focus();
          // Written at once, so the button shows the result of its own press without waiting for
          // the next update.
          update_texts(*ctx_);
          ctx_->changes.menu = true;
        },
        alive);
  });
  for_each_in<Label>(*panel_, [&](Label& label) {
    // If two labels carry the same status id, the later one in the tree replaces the earlier and
    // receives the text.
    if (label.has_meta("status")) status_labels_[label.get_meta("status").as_string()] = &label;
  });
}

void DeveloperToolsModule::refresh_top_right_controls(const RoomContext& ctx) {
  const bool developer = ctx.overrides.is_mode_active();
  // The toggle opens the panel, so it shows only in developer mode while the panel is closed.
  if (toggle_item_) toggle_item_->set_visible(developer && !ctx.overrides.debug_panel_shown);
  // An empty text marks a button not yet set up, so the styling is done once.
  if (toggle_button_ && developer && toggle_button_->get_text().empty()) {
    toggle_button_->set_text("DBG");
    toggle_button_->set_theme_type_variation("MenuButton");
    toggle_button_->add_theme_font_size_override(kSmallFontSize);
    toggle_button_->set_rect({2, 2, 14, kButtonMinHeight});
  }
  if (!developer && panel_) panel_->hide();
}

void DeveloperToolsModule::release_ui_focus() {
  if (panel_) {
    if (Control* focused = panel_->get_focus_owner()) focused->release_focus();
  }
}

// ---- actions --------------------------------------------------------------------------------------

bool DeveloperToolsModule::run_action(RoomContext& ctx, const std::string& id) {
  if (!ctx.overrides.is_mode_active()) return false;
  connect_actions(ctx);
  const DeveloperAction* action = actions_.find(id);
  if (!action) return false;
  perform(ctx, [&](DeveloperRefresh& refresh) { action->run(ctx, refresh); });
  return true;
}

// The step finishes before any module hears of it, so modules see the completed change and one
// combined refresh, not the stages in between.
void DeveloperToolsModule::perform(RoomContext& ctx, const std::function<void(DeveloperRefresh&)>& step) {
  DeveloperRefresh refresh;
  step(refresh);
  apply_refresh(ctx, refresh);
}

void DeveloperToolsModule::apply_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) {
  // Rebuilt first, because the modules' refresh handlers work from the view; the clouds, for one,
  // restart with its wind and weather.
  update_day_view(ctx);
  if (host_)
    for (const auto& module : host_->room_modules()) module->developer_refresh(ctx, refresh);
  if (refresh.day_info) log_day_info(ctx);
  texts_dirty_ = true;
}

void DeveloperToolsModule::set_active_decision(RoomContext& ctx, WaterDecision decision) {
  perform(ctx, [&](DeveloperRefresh& refresh) { decide(ctx, decision, refresh); });
}

// Needs no refresh: set_dust_lock leaves its marks in ctx.changes, and flush picks them up for the
// panel's texts.
void DeveloperToolsModule::lock_dust(RoomContext& ctx, int level) { set_dust_lock(ctx, true, level); }

void DeveloperToolsModule::set_lighting_override(RoomContext& ctx, int mode) {
  // The clamp keeps the id among lighting.0 to lighting.4, so a mode of 7 selects lighting.4.
  run_action(ctx, format("lighting.%d", std::clamp(mode, 0, 4)));
}

void DeveloperToolsModule::use_real_time(RoomContext& ctx) { run_action(ctx, "clock.real"); }

void DeveloperToolsModule::developer_actions(const RoomContext&, DeveloperActions& actions) {
  actions.add("panel.hide", "Hide", [this](RoomContext& c, DeveloperRefresh&) { hide_debug_panel(c); });
  add_actions(actions);
}

void DeveloperToolsModule::developer_status(const RoomContext& ctx, DeveloperStatus& status) const {
  write_status(ctx, status);
}

void DeveloperToolsModule::start_fresh_timeline(RoomContext& ctx) {
  // The namespace is needed: the member of the same name hides the free function, although the
  // using directive covers it.
  perform(ctx, [&](DeveloperRefresh& refresh) { developer_day::start_fresh_timeline(ctx, refresh); });
}

// ---- hooks --------------------------------------------------------------------------------------

void DeveloperToolsModule::apply_day(RoomContext& ctx) {
  // Set in either mode. Until then update_day_label does nothing, since there is no applied day to
  // describe.
  day_applied_ = true;
  if (!ctx.overrides.is_mode_active()) return;
  connect_actions(ctx);
  if (ctx.view.developer_history) {
    const DebugDayResult& day = ctx.overrides.debug_timeline.get_day_result(ctx.view.day_index);
    // The view's plant is dereferenced without a test here, relying on developer history to supply
    // one.
    const PlantState& shown = *ctx.view.plant;
    log_info(format("Plant debug: day=%d decision=%s dry_days=%d stage=%d tint=%d history_source=DEBUG",
                    ctx.view.day_index + 1, water_decision_name(day.care_decision), shown.dry_days,
                    shown.plant_stage, shown.get_dry_tint_level()));
  }
  update_texts(ctx);
}

double DeveloperToolsModule::time_to_next_update(const RoomContext& ctx) const {
  // In developer mode zero asks for an update without delay, which keeps the menu check and the
  // pending day moving; infinity means this module needs none.
  return ctx.overrides.is_mode_active() ? 0.0 : std::numeric_limits<double>::infinity();
}

void DeveloperToolsModule::update(RoomContext& ctx, double) {
  if (!ctx.overrides.is_mode_active()) return;
  keep_apart_from_menu(ctx);
  // A developer day change that waited for a death's end.
  if (ctx.overrides.pending_debug_day_index >= 0 && !ctx.death_animation.playing) move_to_pending_day(ctx);
  // Comes last, so texts rewritten now already describe a day that has just moved.
  if (texts_dirty_) update_texts(ctx);
}

void DeveloperToolsModule::flush(RoomContext& ctx) {
  // Only marks the texts; the next update rewrites them, however many changes were made before it.
  if (ctx.overrides.is_mode_active() && (ctx.changes.plant_view || ctx.changes.menu)) texts_dirty_ = true;
}

void DeveloperToolsModule::on_care(RoomContext& ctx, const CareOutcome& outcome) {
  // Care that was carried out normally, or refused for another reason, does not touch the
  // developer timeline.
  if (outcome.refusal != CareRefusal::DEVELOPER_DAY || !ctx.overrides.is_mode_active()) return;
  DeveloperRefresh refresh;
  // A wipe with nothing to do returns false, and its half-filled refresh is dropped.
  if (care(ctx, outcome, refresh)) apply_refresh(ctx, refresh);
}

// True means the key was used. The clock keys count as used even if no module offers their action.
bool DeveloperToolsModule::on_key(RoomContext& ctx, const InputEvent& event) {
  if (!ctx.overrides.is_mode_active()) return false;
  // The menu takes the keys while it is open.
  if (menu_overlay_ && menu_overlay_->is_visible()) return false;
  DeveloperOverrides& dev = ctx.overrides;
  switch (event.key) {
    // Returns early, because showing or hiding the panel updates the label and the controls
    // itself.
    case Key::F10: toggle_debug_panel(ctx); return true;
    case Key::UP: run_action(ctx, "clock.later"); break;
    case Key::DOWN: run_action(ctx, "clock.earlier"); break;
    case Key::TAB:
      dev.debug_label_visible = !dev.debug_label_visible;
      update_day_label(ctx);
      break;
    case Key::C:
    case Key::R:
    case Key::LEFT:
    case Key::A:
    case Key::RIGHT:
    case Key::D:
    case Key::HOME:
    case Key::END:
    case Key::N:
    case Key::G:
    case Key::H:
      // The keys that change the day or the clouds share one perform, so each press ends in a
      // single refresh; the inner switch then tells them apart, with H as the default.
      perform(ctx, [&](DeveloperRefresh& refresh) {
        switch (event.key) {
          case Key::C:
            dev.debug_fast_cloud = !dev.debug_fast_cloud;
            refresh.clouds = true;
            break;
          case Key::R: refresh.clouds = true; break;
          case Key::LEFT:
          case Key::A:
            release_ui_focus();
            previous_day(ctx, refresh);
            break;
          case Key::RIGHT:
          case Key::D:
            release_ui_focus();
            next_day(ctx, refresh);
            break;
          case Key::HOME: set_debug_day(ctx, 0); break;
          case Key::END: set_debug_day(ctx, DebugPlantTimeline::MAX_DAYS - 1); break;
          // Unlike the right arrow, N only raises the index: a missing decision stays unset and no
          // death is played. On the last day the clamp keeps it there.
          case Key::N: set_debug_day(ctx, dev.debug_day_index + 1); break;
          case Key::G: start_cloud_run(ctx, false, refresh); break;
          default: start_cloud_run(ctx, true, refresh); break;
        }
      });
      break;
    default: return false;
  }
  update_texts(ctx);
  return true;
}

// ---- the developer day ---------------------------------------------------------------------------

// The shown state is drawn now; the day itself is applied by the director's next day update.
// ---- dust, growth, dates ---------------------------------------------------------------------------

// A locked level (0-10) wins over the timeline's and the model's dust until it is released.
// "Next Topiary Day" moves the shown shape's start one day back; "End Topiary" so far back
// that the shape ends today.
// ---- panel ----------------------------------------------------------------------------------------

void DeveloperToolsModule::show_debug_panel(RoomContext& ctx) {
  if (!ctx.overrides.is_mode_active() || !panel_) return;
  ctx.overrides.debug_panel_shown = true;
  // Cleared before keep_apart_from_menu, which sets it again and hides the panel at once if the
  // menu is already open.
  hidden_for_menu_ = false;
  panel_->show();
  keep_apart_from_menu(ctx);
  show_developer_plant(ctx);
  update_day_label(ctx);
  refresh_top_right_controls(ctx);
}

void DeveloperToolsModule::hide_debug_panel(RoomContext& ctx) {
  ctx.overrides.debug_panel_shown = false;
  // Otherwise closing the menu later would count the panel as one that has to come back.
  hidden_for_menu_ = false;
  if (panel_) panel_->hide();
  update_day_view(ctx);
  ctx.changes.plant_view = true;
  if (day_label_item_) day_label_item_->hide();
  refresh_top_right_controls(ctx);
}

void DeveloperToolsModule::toggle_debug_panel(RoomContext& ctx) {
  if (!ctx.overrides.is_mode_active()) return;
  if (ctx.overrides.debug_panel_shown) {
    hide_debug_panel(ctx);
  } else {
    show_debug_panel(ctx);
  }
}

// The panel would lie over the open menu's right column and take its clicks: it steps aside
// while the menu is open and comes back when the menu has closed.
void DeveloperToolsModule::keep_apart_from_menu(RoomContext& ctx) {
  if (!panel_ || !menu_overlay_) return;
  const bool menu_open = menu_overlay_->is_visible();
  // debug_panel_shown holds what the developer wants and the panel's visibility what is on screen
  // now. Testing both makes this branch run once when the menu opens, not on each update.
  if (menu_open && ctx.overrides.debug_panel_shown && panel_->is_visible()) {
    release_ui_focus();
    panel_->hide();
    hidden_for_menu_ = true;
  } else if (!menu_open && hidden_for_menu_) {
    hidden_for_menu_ = false;
    // The wish is checked again, because the panel may have been closed while the menu was open.
    if (ctx.overrides.debug_panel_shown) panel_->show();
  }
}

// ---- cloud runs -------------------------------------------------------------------------------------

// The clouds module follows the run from here and moves it through the days.
// ---- texts --------------------------------------------------------------------------------------

// The developer day, its plant, statistics, window and topiary: what the room's context holds.
// The panel's own lines first, then every other module's in list order.
DeveloperStatus DeveloperToolsModule::collect_status(const RoomContext& ctx) const {
  DeveloperStatus status;
  developer_status(ctx, status);
  // The panel's own lines are already in, so the loop leaves this module out; otherwise they would
  // appear twice.
  if (host_)
    for (const auto& module : host_->room_modules())
      if (module.get() != this) module->developer_status(ctx, status);
  return status;
}

std::string DeveloperToolsModule::status_text(const RoomContext& ctx) const {
  return status_text_of(collect_status(ctx));
}

void DeveloperToolsModule::update_texts(RoomContext& ctx) {
  texts_dirty_ = false;
  update_day_view(ctx);
  const DeveloperStatus status = collect_status(ctx);
  // Looked up with count first, because [] on a missing id would insert a null label that the loop
  // below could then find and use.
  if (Label* main = status_labels_.count("main") ? status_labels_["main"] : nullptr) main->set_text(status_text_of(status));
  for (const auto& [id, text] : status.labels()) {
    auto it = status_labels_.find(id);
    if (it != status_labels_.end()) it->second->set_text(text);
  }
  const auto& texts = status.button_texts();
  for (const auto& [button, id] : buttons_) {
    auto it = texts.find(id);
    // A button without a status text keeps the one it has.
    if (it != texts.end()) button->set_text(it->second);
  }
  update_day_label(ctx);
}

void DeveloperToolsModule::update_day_label(RoomContext& ctx) {
  if (!day_label_item_ || !day_applied_) return;
  // The label needs all three: developer mode, its own switch and an open panel. The text is built
  // only when it will be seen.
  const bool visible = ctx.overrides.is_mode_active() && ctx.overrides.debug_label_visible &&
                       ctx.overrides.debug_panel_shown;
  day_label_item_->set_visible(visible);
  if (visible && day_label_) day_label_->set_text(day_label_text(ctx));
}

// Finds only buttons connected to an action, and the first match wins. Status lines can change a
// text, as from "Dust AUTO" to "Dust LOCK", while the node name stays, so the name is the steadier
// key.
Button* DeveloperToolsModule::find_button(const std::string& text) const {
  for (const auto& [button, id] : buttons_) {
    if (button->get_text() == text || button->get_name() == text) return button;
  }
  return nullptr;
}

}  // namespace sv
