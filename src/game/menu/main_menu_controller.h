// The room's sliding main menu: a dimmer over the room and a panel that slides in from the left,
// with four pages (Care, Journal, Info, Settings) behind a tab rail. It shows the snapshot the
// room hands it and reports every action as a signal; it never changes the game itself.
//
// Element tree (built in code, once, when the menu enters the scene; paths below the menu):
//   Dimmer, MenuPanel/MainVBox/{Header/{CurrentDateLabel,SettingsButton},
//   Body/{TabRail,PageHost/{CarePage,JournalPage,InfoPage,SettingsPage}/PageVBox},
//   Footer/{FooterStatus,CloseButton}}
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/i18n/translation_server.h"
#include "engine/ui/control.h"
#include "game/menu/care_page.h"
#include "game/menu/info_page.h"
#include "game/menu/journal_page.h"
#include "game/menu/menu_snapshot.h"
#include "game/menu/settings_page.h"

namespace sv {

class BoxContainer;
class Button;
class Label;
class Panel;
class SaveService;
class ScrollContainer;
class Tween;
class UiTextLookup;
class VBoxContainer;

class MainMenuController : public Control {
 public:
  static constexpr double OPEN_DURATION = 0.38;
  static constexpr double CLOSE_DURATION = 0.26;
  static constexpr double PAGE_FADE_DURATION = 0.12;
  static constexpr int PAGE_FADE_OFFSET = 3;
  static constexpr double OPEN_PAGE_FADE_DELAY = 0.08;
  static constexpr double OPEN_PAGE_FADE_DURATION = 0.18;
  static constexpr int SLIDE_OUT_GAP = 8;
  static constexpr int OPEN_WAIT_FRAMES = 2;
  static constexpr int CLOSE_WAIT_FRAMES = 1;
  static constexpr Vec2i LAST_RESORT_PAGE_SIZE{88, 62};
  // The least height of a button or slider on a touch screen: 11 canvas pixels are 44 CSS px or
  // more at the scales a phone held sideways gets (4 to 4.33 CSS px per canvas pixel).
  static constexpr int TOUCH_TARGET_HEIGHT = 11;

  enum class SlideState { HIDDEN, OPENING, OPEN, CLOSING };

  MainMenuController();
  explicit MainMenuController(std::string name);
  ~MainMenuController() override;

  // The translation service the texts come from and the save the stored settings are read from
  // (both must outlive the menu; the save may be null). Called once by the room before it
  // connects the signals, after it set the room's theme (set_theme): the pages are built here
  // and read their looks from it; refreshes every text.
  void setup(const TranslationServer& translations, const SaveService* save = nullptr);
  // The room's button that opens the menu: its text is one of the menu's fixed texts.
  void set_menu_button(Button* button);
  void set_snapshot(const MenuSnapshot& snapshot);
  const MenuSnapshot& snapshot() const { return snapshot_; }

  void open_menu();
  void close_menu();
  bool is_menu_visible() const { return is_visible(); }
  bool is_transitioning() const { return menu_is_transitioning_; }
  bool is_in_transition() const override { return menu_is_transitioning_; }
  SlideState slide_state() const { return slide_state_; }

  void show_page(const std::string& page_id, bool animate = true);
  void register_page(const std::string& page_id, Button* tab, ScrollContainer* page);
  const std::string& active_page() const { return active_page_; }
  void refresh_texts();

  CarePage& care_page() { return care_page_; }
  JournalPage& journal_page() { return journal_page_; }
  InfoPage& info_page() { return info_page_; }
  SettingsPage& settings_page() { return settings_page_; }
  Panel* menu_panel() const { return menu_panel_; }
  Vec2 menu_open_position() const { return menu_open_position_; }
  Button* tab_button(const std::string& page_id) const;
  // Whether the touch sizes are in use (the window reported a touch screen when the menu was built).
  bool uses_touch_sizes() const { return touch_sizes_; }

  Signal<> menu_closed;
  Signal<> water_requested;
  Signal<> wipe_window_requested;
  Signal<> replant_requested;
  Signal<> trim_requested;
  Signal<std::string, Variant> setting_changed;
  Signal<std::string> language_changed;

  void _process(double delta) override;
  double _time_to_next_process() const override;
  void _input(InputEvent& event) override;
  void _notification(int what) override;

 private:
  struct PageEntry {
    Button* tab = nullptr;
    ScrollContainer* page = nullptr;
  };

  void build();
  ScrollContainer* make_scroll_page(const std::string& name, VBoxContainer** vbox);
  void configure_page_rect(ScrollContainer& page);
  void size_pages_showing_active();
  void compute_positions();
  void refresh_visible_page();
  void first_layout_pass();
  void begin_open_slide();
  void begin_close_slide();
  // The panel between its hidden and open places and the dimmer with it, then finish_open or
  // finish_close. False when no tween could be made.
  bool start_slide(bool opening);
  void stop_slide();
  void finish_open();
  void finish_close();
  void set_dimmer_factor(float factor);
  void use_touch_sizes();

  // Until setup the texts are the keys themselves.
  TranslationServer no_translations_;
  std::unique_ptr<UiTextLookup> lookup_;
  MenuSnapshot snapshot_;
  bool built_ = false;
  bool set_up_ = false;
  bool touch_sizes_ = false;

  Panel* dimmer_ = nullptr;
  Panel* menu_panel_ = nullptr;
  Button* menu_button_ = nullptr;
  Label* current_date_label_ = nullptr;
  Button* settings_button_ = nullptr;
  VBoxContainer* tab_rail_ = nullptr;
  Control* page_host_ = nullptr;
  Label* footer_status_ = nullptr;
  Button* close_button_ = nullptr;
  std::vector<std::pair<Button*, std::string>> tab_keys_;
  std::vector<std::pair<Label*, std::string>> page_labels_;
  CarePage care_page_;
  JournalPage journal_page_;
  InfoPage info_page_;
  SettingsPage settings_page_;
  const SaveService* save_ = nullptr;

  std::vector<std::string> page_order_;
  std::map<std::string, PageEntry> page_registry_;
  std::string active_page_;

  Vec2 menu_open_position_;
  Vec2 menu_hidden_position_;
  bool menu_is_transitioning_ = false;
  SlideState slide_state_ = SlideState::HIDDEN;
  // Frames still to wait before a slide starts (0: none pending).
  int open_wait_frames_ = 0;
  int close_wait_frames_ = 0;
  int first_layout_wait_frames_ = 0;
  // A close asked for while the open was still waiting: honoured once the open is set up.
  bool close_after_open_ = false;
  std::shared_ptr<Tween> slide_;
  std::shared_ptr<Tween> page_fade_;
};

}  // namespace sv
