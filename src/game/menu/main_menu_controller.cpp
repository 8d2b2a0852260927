/*
 * Builds the menu's element tree in code and runs its opening, page switching and closing. setup
 * comes first: it makes the text lookup, builds the tree once and writes the texts; set_snapshot
 * then stores the values that the pages are filled from. Opening and closing each wait some
 * frames, counted down in _process, then measure the panel, slide it and end in a finish step that
 * settles the state. The transition flag and the wait counters decide which open and close calls
 * are accepted meanwhile. Requests from the care and settings pages are emitted again as the
 * controller's own signals.
 */
#include "game/menu/main_menu_controller.h"

#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/system_info.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/menu_styles.h"

namespace sv {

namespace {

using menu_styles::style_menu_button;

const Color kDimmerColour{0.02f, 0.025f, 0.035f, 0.52f};

// The panel's place on the canvas; the page host inside it is 88 x 62.
constexpr int kPanelX = 2;
constexpr int kPanelY = 2;
constexpr int kPanelW = 128;
constexpr int kPanelH = 86;
constexpr int kInnerMargin = 3;

void set_offsets(Control& c, int left, int top, int right, int bottom) {
  c.set_offset(Control::SIDE_LEFT, left);
  c.set_offset(Control::SIDE_TOP, top);
  c.set_offset(Control::SIDE_RIGHT, right);
  c.set_offset(Control::SIDE_BOTTOM, bottom);
}

}  // namespace

MainMenuController::MainMenuController() : MainMenuController("MainMenuOverlay") {}
// The lookup starts on an empty translation source, so that set_menu_button and refresh_texts have
// one to use before setup brings the real one.
MainMenuController::MainMenuController(std::string name)
    : Control(std::move(name)), lookup_(std::make_unique<UiTextLookup>(no_translations_)) {
  set_process(true);
}
MainMenuController::~MainMenuController() = default;

// A second call swaps the translations and rewrites the texts but does not build again. The save
// service is kept as a plain pointer and is not owned here.
void MainMenuController::setup(const TranslationServer& translations, const SaveService* save) {
  lookup_ = std::make_unique<UiTextLookup>(translations);
  save_ = save;
  settings_page_.set_save_service(save);
  // Set before build, whose closing refresh_texts call tests this flag before it checks the
  // required keys.
  set_up_ = true;
  if (!built_) build();
  refresh_texts();
}

void MainMenuController::set_menu_button(Button* button) {
  menu_button_ = button;
  if (menu_button_ != nullptr) menu_button_->set_text(lookup_->tr("UI_MENU"));
}

// ---- the element tree ----------------------------------------------------------------------------

void MainMenuController::build() {
  // Has to be true before the refresh_texts call at the end of this method, which leaves out the
  // menu's own texts without it.
  built_ = true;
  // The menu works during a platform pause; it and the dimmer take every pointer event.
  set_process_mode(PROCESS_MODE_ALWAYS);
  set_anchors_full_rect();
  set_mouse_filter(MOUSE_FILTER_STOP);
  // The look is the room's theme, which the menu module hands over (set_theme) at bind.

  dimmer_ = create_child<Panel>("Dimmer");
  dimmer_->set_theme_type_variation("Dimmer");
  dimmer_->set_anchors_full_rect();
  dimmer_->set_mouse_filter(MOUSE_FILTER_STOP);
  StyleBoxFlat dim;
  dim.bg_color = kDimmerColour;
  dimmer_->add_theme_stylebox_override("panel", dim);

  menu_panel_ = create_child<Panel>("MenuPanel");
  menu_panel_->set_theme_type_variation("MenuPanel");
  // Placed by position, not anchors: the slides move it.
  menu_panel_->set_size({kPanelW, kPanelH});
  menu_panel_->set_position({static_cast<float>(kPanelX), static_cast<float>(kPanelY)});
  menu_open_position_ = menu_panel_->get_position();
  // Out of sight means left of the open place by the panel's width plus the gap: x = 2 - (128 +
  // SLIDE_OUT_GAP). compute_positions repeats this with the measured width.
  menu_hidden_position_ = Vec2(menu_open_position_.x - static_cast<float>(kPanelW + SLIDE_OUT_GAP), menu_open_position_.y);

  auto* main_vbox = menu_panel_->create_child<VBoxContainer>("MainVBox");
  main_vbox->set_anchors_full_rect();
  set_offsets(*main_vbox, kInnerMargin, kInnerMargin - 1, -kInnerMargin, -kInnerMargin);
  main_vbox->set_separation(2);

  auto* header = main_vbox->create_child<HBoxContainer>("Header");
  header->set_separation(2);
  current_date_label_ = header->create_child<Label>("CurrentDateLabel");
  current_date_label_->set_h_size_flags(SIZE_EXPAND_FILL);
  current_date_label_->set_vertical_alignment(TextAlign::CENTER);
  settings_button_ = header->create_child<Button>("SettingsButton");

  auto* body = main_vbox->create_child<HBoxContainer>("Body");
  body->set_v_size_flags(SIZE_EXPAND_FILL);
  body->set_separation(2);
  tab_rail_ = body->create_child<VBoxContainer>("TabRail");
  tab_rail_->set_separation(2);
  page_host_ = body->create_child<Control>("PageHost");
  page_host_->set_h_size_flags(SIZE_EXPAND_FILL);
  page_host_->set_v_size_flags(SIZE_EXPAND_FILL);
  page_host_->set_custom_minimum_size(LAST_RESORT_PAGE_SIZE);
  // A page starts its fade shifted sideways; clipping keeps the shifted part from painting beyond
  // the host.
  page_host_->set_clip_contents(true);
  page_host_->set_mouse_filter(MOUSE_FILTER_PASS);

  auto* footer = main_vbox->create_child<HBoxContainer>("Footer");
  footer->set_separation(2);
  footer_status_ = footer->create_child<Label>("FooterStatus");
  footer_status_->set_h_size_flags(SIZE_EXPAND_FILL);
  footer_status_->set_vertical_alignment(TextAlign::CENTER);
  close_button_ = footer->create_child<Button>("CloseButton");

  settings_button_->pressed.connect([this] { show_page("settings"); });
  close_button_->pressed.connect([this] { close_menu(); });

  // Tabs in the rail (Care, Journal, Info), then the four pages.
  const std::pair<const char*, const char*> tabs[] = {{"care", "PAGE_CARE"}, {"journal", "PAGE_JOURNAL"}, {"info", "PAGE_INFO"}};
  std::vector<Button*> tab_buttons;
  for (const auto& [id, key] : tabs) {
    auto* tab = tab_rail_->create_child<Button>(std::string(key) + "_Tab");
    style_menu_button(*tab, {31, 8});
    tab_keys_.emplace_back(tab, key);
    tab_buttons.push_back(tab);
  }
  const std::pair<const char*, const char*> pages[] = {
      {"CarePage", "PAGE_CARE"}, {"JournalPage", "PAGE_JOURNAL"}, {"InfoPage", "PAGE_INFO"}, {"SettingsPage", "PAGE_SETTINGS"}};
  std::vector<ScrollContainer*> scroll_pages;
  std::vector<VBoxContainer*> vboxes;
  for (const auto& [name, key] : pages) {
    VBoxContainer* vbox = nullptr;
    ScrollContainer* page = make_scroll_page(name, &vbox);
    configure_page_rect(*page);
    scroll_pages.push_back(page);
    vboxes.push_back(vbox);
  }
  // These ids match the first three entries of the tabs and pages tables by index, so a change of
  // order has to be made in all three.
  const char* ids[] = {"care", "journal", "info"};
  for (int i = 0; i < 3; ++i) register_page(ids[i], tab_buttons[i], scroll_pages[i]);
  // Entered by hand, because register_page would give this header button the tab size and connect
  // show_page to it a second time. Toggle mode, which register_page sets for the tabs, is
  // therefore set here.
  page_registry_["settings"] = PageEntry{settings_button_, scroll_pages[3]};
  page_order_.push_back("settings");
  settings_button_->set_toggle_mode(true);

  care_page_.build(*vboxes[0], *lookup_);
  page_labels_.emplace_back(care_page_.title, "PAGE_CARE");
  page_labels_.emplace_back(care_page_.window_title, "CARE_WINDOW_TITLE");
  // The care page brings its own title, so the loop starts at 1. The titles go in before the other
  // pages are built, which puts them at the top of each list.
  for (int i = 1; i < 4; ++i) page_labels_.emplace_back(menu_styles::add_page_title(*vboxes[i], pages[i].second), pages[i].second);
  journal_page_.build(*vboxes[1], page_labels_);
  info_page_.build(*vboxes[2], page_labels_);
  // setup hands the service over as well, for calls made after the tree is built.
  settings_page_.set_save_service(save_);
  settings_page_.build(*vboxes[3], page_labels_);
  // The page signals are passed on unchanged, so code outside connects to the controller and need
  // not know the pages.
  settings_page_.setting_changed.connect([this](const std::string& key, const Variant& v) { setting_changed.emit(key, v); });
  settings_page_.language_changed.connect([this](const std::string& language) { language_changed.emit(language); });
  care_page_.water_requested.connect([this] { water_requested.emit(); });
  care_page_.wipe_window_requested.connect([this] { wipe_window_requested.emit(); });
  care_page_.trim_requested.connect([this] { trim_requested.emit(); });
  care_page_.replant_requested.connect([this] { replant_requested.emit(); });

  style_menu_button(*settings_button_, {27, 8});
  style_menu_button(*close_button_, {29, 8});
  // Comes after the pages are built and the buttons styled: the walk raises just the controls it
  // finds, and a later style call could set the height back.
  if (tree() != nullptr && tree()->services().window().has_touch_screen()) use_touch_sizes();

  Control::set_visible(false);
  refresh_texts();
  // The first sizing of the pages waits until _process has counted these frames down; it then
  // calls first_layout_pass once.
  first_layout_wait_frames_ = OPEN_WAIT_FRAMES;
}

// A finger needs taller targets than a pointer: every button and slider of the menu gets at
// least TOUCH_TARGET_HEIGHT canvas pixels (the pages scroll what no longer fits).
void MainMenuController::use_touch_sizes() {
  touch_sizes_ = true;
  // Walks the tree with its own stack instead of recursion. A child that is not a Control is
  // passed over together with whatever lies below it.
  std::vector<Control*> stack{this};
  while (!stack.empty()) {
    Control* c = stack.back();
    stack.pop_back();
    if (dynamic_cast<Button*>(c) != nullptr || dynamic_cast<HSlider*>(c) != nullptr) {
      // Only the height is raised, and never lowered; the width stays as styled.
      const Vec2i min = c->get_custom_minimum_size();
      c->set_custom_minimum_size({min.x, std::max(min.y, TOUCH_TARGET_HEIGHT)});
    }
    for (int i = 0; i < c->get_child_count(); ++i)
      if (auto* child = dynamic_cast<Control*>(c->get_child(i))) stack.push_back(child);
  }
  // The taller header and footer take their room from the pages.
  const int taller = 2 * (TOUCH_TARGET_HEIGHT - 8);
  // Header and footer buttons were styled 8 high, so each row grows by the target minus 8. A
  // target of 12 would take 2 * 4 = 8 pixels from the page height.
  page_host_->set_custom_minimum_size({LAST_RESORT_PAGE_SIZE.x, LAST_RESORT_PAGE_SIZE.y - taller});
  // The pages took their size from the host while the tree was built, so the lower height has to
  // be copied to them as well.
  for (auto& [id, entry] : page_registry_) {
    entry.page->set_custom_minimum_size(page_host_->get_custom_minimum_size());
    entry.page->set_size(page_host_->get_custom_minimum_size());
  }
}

// Hands back two objects: the page as the result and its content list through vbox. The page
// starts hidden and is revealed by show_page or size_pages_showing_active.
ScrollContainer* MainMenuController::make_scroll_page(const std::string& name, VBoxContainer** vbox) {
  auto* page = page_host_->create_child<ScrollContainer>(name);
  page->set_theme_type_variation("CompactScroll");
  page->set_h_size_flags(SIZE_EXPAND_FILL);
  page->set_v_size_flags(SIZE_EXPAND_FILL);
  page->add_theme_constant_override("scrollbar_width", 3);
  page->add_theme_constant_override("minimum_grabber_size", 5);
  page->set_visible(false);
  *vbox = page->create_child<VBoxContainer>("PageVBox");
  (*vbox)->set_separation(2);
  (*vbox)->set_h_size_flags(SIZE_EXPAND_FILL);
  return page;
}

void MainMenuController::configure_page_rect(ScrollContainer& page) {
  page.set_anchors_full_rect();
  page.set_position({0, 0});
  // Takes the first usable size: the host's own, then its minimum, then the constant. The host has
  // no real size until it is laid out, and a page sized from that would be zero wide or high.
  Vec2i target = page_host_->get_size();
  if (target.x <= 0 || target.y <= 0) target = page_host_->get_custom_minimum_size();
  if (target.x <= 0 || target.y <= 0) target = LAST_RESORT_PAGE_SIZE;
  page.set_custom_minimum_size(target);
  page.set_size(target);
}

void MainMenuController::register_page(const std::string& page_id, Button* tab, ScrollContainer* page) {
  if (tab == nullptr || page == nullptr) return;
  // An id joins the order once; registering it again replaces its entry and keeps its place.
  if (page_registry_.count(page_id) == 0) page_order_.push_back(page_id);
  page_registry_[page_id] = PageEntry{tab, page};
  tab->set_toggle_mode(true);
  tab->set_h_size_flags(SIZE_FILL);
  style_menu_button(*tab, {31, 8});
  // The id is captured by value, since the parameter refers to a string that is gone by the time
  // the tab is pressed.
  tab->pressed.connect([this, page_id] { show_page(page_id); });
}

Button* MainMenuController::tab_button(const std::string& page_id) const {
  auto it = page_registry_.find(page_id);
  return it == page_registry_.end() ? nullptr : it->second.tab;
}

void MainMenuController::size_pages_showing_active() {
  for (const std::string& id : page_order_) {
    // The lookup by [] adds no entry here, because an id is put in the order together with its
    // registry entry.
    PageEntry& entry = page_registry_[id];
    configure_page_rect(*entry.page);
    entry.page->set_visible(id == active_page_);
  }
}

// ---- pages -----------------------------------------------------------------------------------------

void MainMenuController::show_page(const std::string& page_id, bool animate) {
  // An unknown id changes nothing, so the page shown before stays.
  auto it = page_registry_.find(page_id);
  if (it == page_registry_.end()) return;
  active_page_ = page_id;
  for (const std::string& id : page_order_) {
    PageEntry& entry = page_registry_[id];
    // Pages are put back in place and made opaque, hidden ones too, so a page whose fade was cut
    // short does not come back shifted or half clear.
    entry.page->set_position({0, 0});
    entry.page->set_modulate(Color::white());
    entry.page->set_visible(id == page_id);
    // Set without a signal, so that moving the mark between tabs is not taken for another press.
    // It also restores the mark when the active tab itself is pressed and toggles off.
    entry.tab->set_pressed_no_signal(id == page_id);
  }
  // The old fade is stopped before a new one starts, or two tweens could write to the same page.
  if (page_fade_) page_fade_->kill();
  page_fade_.reset();
  ScrollContainer* page = it->second.page;
  if (animate && is_inside_tree()) {
    page->set_modulate(Color(1, 1, 1, 0));
    page->set_position({static_cast<float>(PAGE_FADE_OFFSET), 0});
    page_fade_ = create_tween();
    if (page_fade_) {
      // Opacity and position run side by side and take the same time.
      page_fade_->set_parallel(true);
      page_fade_->tween_float([page](float a) { page->set_modulate(Color(1, 1, 1, a)); }, 0.0f, 1.0f, PAGE_FADE_DURATION);
      page_fade_->tween_float([page](float x) { page->set_position({x, 0}); }, static_cast<float>(PAGE_FADE_OFFSET), 0.0f,
                              PAGE_FADE_DURATION);
    }
  }
  refresh_visible_page();
}

void MainMenuController::set_snapshot(const MenuSnapshot& snapshot) {
  // The copy holds a pointer to the plant and not the plant itself. Later refreshes, such as one
  // on a language change, read through it, so the plant has to outlive its use here.
  snapshot_ = snapshot;
  refresh_visible_page();
}

void MainMenuController::refresh_visible_page() {
  if (!built_) return;
  current_date_label_->set_text(snapshot_.date_info.date_key);
  footer_status_->set_text(UiTextLookup::fill_placeholders(
      lookup_->tr("INFO_VERSION"), {{"version", snapshot_.version.empty() ? MenuSnapshot::DEFAULT_VERSION : snapshot_.version}}));
  // Without a plant just the date and the version in the footer are rewritten; the pages keep
  // their last contents.
  if (snapshot_.plant_state == nullptr) return;
  // Despite the method's name all four pages are rewritten, not just the one on show.
  care_page_.refresh(snapshot_, *lookup_);
  journal_page_.refresh(snapshot_, *lookup_);
  info_page_.refresh(snapshot_, *lookup_);
  settings_page_.update_controls(snapshot_.is_fullscreen, *lookup_);
}

void MainMenuController::refresh_texts() {
  // The key check waits for setup, because the lookup made in the constructor has no translations
  // to check.
  if (UiTextLookup::kDeveloperBuild && set_up_) lookup_->check_all_required_keys();
  if (menu_button_ != nullptr) menu_button_->set_text(lookup_->tr("UI_MENU"));
  if (built_) {
    settings_button_->set_text(lookup_->tr("PAGE_SETTINGS"));
    close_button_->set_text(lookup_->tr("UI_CLOSE"));
    for (auto& [tab, key] : tab_keys_) tab->set_text(lookup_->tr(key));
    for (auto& [label, key] : page_labels_) label->set_text(lookup_->tr(key));
    settings_page_.refresh_texts(*lookup_);
  }
  // Comes last and fills the texts that need snapshot values, which the key lists above cannot
  // supply. It returns at once when the tree is not built.
  refresh_visible_page();
}

void MainMenuController::first_layout_pass() {
  size_pages_showing_active();
  refresh_visible_page();
  const Vec2i host = page_host_->get_size();
  // Page sizes are checked in developer builds alone, and only once the host has a size of its
  // own.
  if (!is_developer_build() || host.x <= 0 || host.y <= 0) return;
  for (const std::string& id : page_order_) {
    const Vec2i size = page_registry_[id].page->get_size();
    if (size.x == 0 || size.y == 0)
      log_info(format("%s page has zero size: %dx%d", id.c_str(), size.x, size.y));
  }
}

// ---- slides ------------------------------------------------------------------------------------------

void MainMenuController::set_dimmer_factor(float factor) { dimmer_->set_modulate(Color(1, 1, 1, factor)); }

void MainMenuController::open_menu() {
  // A call is ignored while the menu is visible or moving, so an open cannot restart a slide
  // halfway.
  if (!built_ || is_visible() || menu_is_transitioning_) return;
  Control::set_visible(true);
  set_modulate(Color::white());
  // The menu is already visible during the wait, so the dimmer starts fully clear and does not
  // flash up before the slide.
  set_dimmer_factor(0.0f);
  // Each opening starts on the care page. No fade is wanted here, because begin_open_slide runs
  // its own, timed to the slide.
  show_page("care", false);
  // Transitioning from the call on: a close in the wait is held, not lost.
  menu_is_transitioning_ = true;
  slide_state_ = SlideState::OPENING;
  close_after_open_ = false;
  open_wait_frames_ = OPEN_WAIT_FRAMES;
  // Until the panel is measured it stands out of sight.
  menu_panel_->set_position(menu_hidden_position_);
}

void MainMenuController::close_menu() {
  if (!built_ || !is_visible()) return;
  // This test has to come before the transition test: open_menu has already set that flag, and the
  // close would be dropped. begin_open_slide carries out the remembered close.
  if (open_wait_frames_ > 0) {
    close_after_open_ = true;
    return;
  }
  // Once a slide runs in either direction, or a close is waiting, a further close is ignored.
  if (menu_is_transitioning_) return;
  menu_is_transitioning_ = true;
  slide_state_ = SlideState::CLOSING;
  close_wait_frames_ = CLOSE_WAIT_FRAMES;
}

void MainMenuController::compute_positions() {
  // Brings the layout up to date first, so that the width read below is the current one and not
  // that of an earlier layout.
  update_layout();
  // The open position is where the panel was laid out; it is moved only by the slides, which
  // always end by putting it back there.
  const int width = menu_panel_->get_size().x;
  // A width of zero keeps the hidden place worked out earlier; otherwise a panel without a size
  // would be hidden by the gap alone.
  if (width > 0) menu_hidden_position_ = Vec2(menu_open_position_.x - static_cast<float>(width + SLIDE_OUT_GAP), menu_open_position_.y);
}

// Stops the page fade along with the slide, so an old fade does not go on writing to a page while
// the next step sets its opacity.
void MainMenuController::stop_slide() {
  if (slide_) slide_->kill();
  slide_.reset();
  if (page_fade_) page_fade_->kill();
  page_fade_.reset();
}

// Returns false when no tween can be made. Both callers then go straight to the finish step, so
// the transition flag does not stay set.
bool MainMenuController::start_slide(bool opening) {
  slide_ = create_tween();
  if (!slide_) return false;
  Panel* panel = menu_panel_;
  const float y = menu_open_position_.y;
  const float hidden_x = menu_hidden_position_.x;
  const float open_x = menu_open_position_.x;
  const double duration = opening ? OPEN_DURATION : CLOSE_DURATION;
  // Panel and dimmer move together. Parallel mode is switched off again before the callback is
  // added, so the finish step runs after both have ended.
  slide_->set_parallel(true);
  // Only x changes; y is held at the open place. Opening runs from hidden to open, closing the
  // other way round.
  slide_->tween_float([panel, y](float x) { panel->set_position({x, y}); }, opening ? hidden_x : open_x,
                      opening ? open_x : hidden_x, duration, opening ? Tween::CUBIC_OUT : Tween::CUBIC_IN);
  slide_->tween_float([this](float f) { set_dimmer_factor(f); }, opening ? 0.0f : 1.0f, opening ? 1.0f : 0.0f,
                      duration);
  slide_->set_parallel(false);
  slide_->tween_callback([this, opening] {
    if (opening) {
      finish_open();
    } else {
      finish_close();
    }
  });
  return true;
}

void MainMenuController::begin_open_slide() {
  // The host has been laid out during the wait, so the pages can now take its real size.
  size_pages_showing_active();
  compute_positions();
  stop_slide();
  if (close_after_open_) {
    // The player closed the menu before it could slide in: it closes without showing.
    close_after_open_ = false;
    // Goes through the normal finish step, so menu_closed is emitted for this close too.
    finish_close();
    return;
  }
  menu_panel_->set_position(menu_hidden_position_);
  set_dimmer_factor(0.0f);
  ScrollContainer* page = page_registry_[active_page_].page;
  // The page starts clear and comes in with the delayed fade below, separately from the panel's
  // slide.
  page->set_position({0, 0});
  page->set_modulate(Color(1, 1, 1, 0));

  if (!start_slide(true)) {
    finish_open();
    return;
  }
  page_fade_ = create_tween();
  if (page_fade_) {
    // This tween is left in sequence, so the pause runs out before the opacity starts to rise.
    page_fade_->tween_interval(OPEN_PAGE_FADE_DELAY);
    page_fade_->tween_float([page](float a) { page->set_modulate(Color(1, 1, 1, a)); }, 0.0f, 1.0f,
                            OPEN_PAGE_FADE_DURATION);
  }
}

void MainMenuController::finish_open() {
  slide_.reset();
  menu_is_transitioning_ = false;
  slide_state_ = SlideState::OPEN;
  // Position and dimmer are set to their end values outright, which also covers the case where no
  // slide ran.
  menu_panel_->set_position(menu_open_position_);
  set_dimmer_factor(1.0f);
  // The focus goes to the tab of the page shown now, which may have changed during the slide.
  // tab_button gives null for an unknown id.
  if (Button* tab = tab_button(active_page_)) tab->grab_focus();
}

void MainMenuController::begin_close_slide() {
  // Measured again, because the panel's width may have changed while the menu was open.
  compute_positions();
  stop_slide();
  if (!start_slide(false)) finish_close();
}

void MainMenuController::finish_close() {
  slide_.reset();
  menu_is_transitioning_ = false;
  slide_state_ = SlideState::HIDDEN;
  // Both counters are cleared, so that a leftover wait cannot start a slide on a hidden menu.
  open_wait_frames_ = close_wait_frames_ = 0;
  // Otherwise a button in the hidden menu could keep the focus and go on receiving keys.
  if (Control* focus = get_focus_owner()) focus->release_focus();
  Control::set_visible(false);
  // The hidden menu rests with its panel at the open place; open_menu moves it out of sight again.
  menu_panel_->set_position(menu_open_position_);
  // Emitted last, so a listener finds the menu hidden and out of transition and may call open_menu
  // again at once.
  menu_closed.emit();
}

// ---- frames and input -----------------------------------------------------------------------------------

// The waits count frames: each waiting frame must run.
double MainMenuController::_time_to_next_process() const {
  // Zero asks for the next frame without delay; otherwise the base class decides how long the loop
  // may wait.
  if (first_layout_wait_frames_ > 0 || open_wait_frames_ > 0 || close_wait_frames_ > 0) return 0.0;
  return Control::_time_to_next_process();
}

void MainMenuController::_process(double delta) {
  Control::_process(delta);
  // The waits count frames; asking for a redraw keeps the loop from sleeping through them.
  if (first_layout_wait_frames_ > 0 && --first_layout_wait_frames_ == 0) first_layout_pass();
  // The counter drops before it is tested: a wait of 2 leaves 1 on the first frame and starts the
  // slide on the second. The guard on zero keeps the step from running again.
  if (open_wait_frames_ > 0 && --open_wait_frames_ == 0) begin_open_slide();
  if (close_wait_frames_ > 0 && --close_wait_frames_ == 0) begin_close_slide();
  if (first_layout_wait_frames_ > 0 || open_wait_frames_ > 0 || close_wait_frames_ > 0) request_redraw();
}

void MainMenuController::_input(InputEvent& event) {
  // A hidden menu leaves these keys to others, and the repeats of a held key are not taken. The
  // key is consumed even when close_menu ignores the call during a slide.
  if (is_visible() && event.is_key() && event.pressed && !event.echo &&
      (event.key == Key::ESCAPE || event.key == Key::BACK)) {
    close_menu();
    event.consume();
    return;
  }
  Control::_input(event);
}

void MainMenuController::_notification(int what) {
  Control::_notification(what);
  // May arrive before the tree is built; refresh_texts then touches no page.
  if (what == NOTIFICATION_TRANSLATION_CHANGED) refresh_texts();
}

}  // namespace sv
