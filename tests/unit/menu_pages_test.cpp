// The Journal, Info and Settings pages: the Journal's lines and its strip of the plant's last
// days, and the Settings controls (language cycle, toggles, sliders, mute) against the save.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/i18n/translation_server.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/calendar/date_service.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/day_strip.h"
#include "game/menu/journal_page.h"
#include "game/menu/settings_page.h"
#include "game/persistence/save_service.h"

namespace sv {
namespace {

// The fixed date stands in for the real one, so every date expected further down can be written
// out or counted from it.
constexpr const char* kToday = "2026-07-14";

// Counts back from today: day(1) is 2026-07-13 and day(0) is today. A negative count goes forward,
// which the clock-went-back case uses: day(-3) is 2026-07-17.
std::string day(int back) { return DateService::add_days(kToday, -back); }

// ---- the strip ---------------------------------------------------------------------------------

// A plant planted `age - 1` days before today; `pattern` gives its days oldest first
// (W watered, D dry, B watered but blocked, . never decided).
struct StripCase {
  const char* name;
  int age;
  std::string pattern;
  // Optional; it runs once the pattern is recorded, so it can overwrite what the pattern set up.
  std::function<void(PlantState&)> tweak;
  std::string expect;  // W, B, D per day, T today
};

// Turns a case into a real PlantState plus a set of blocked dates, and writes the resulting cells
// as letters so that a failure prints a readable strip. A plant with no cells gives an empty
// string.
std::string strip_of(const StripCase& c) {
  PlantState plant;
  plant.plant_new(day(c.age - 1));
  std::set<std::string> blocked;
  for (size_t i = 0; i < c.pattern.size(); ++i) {
    // The first letter falls on the planting day. With age 3 and "WB", W lands on day(2) and B on
    // day(1), so a pattern of age - 1 letters ends yesterday and leaves today undecided.
    const std::string key = day(c.age - 1 - static_cast<int>(i));
    // A blocked day is stored as WATERED just like a watered one; only the separate set of blocked
    // dates tells the two apart. A "." stores nothing at all.
    if (c.pattern[i] == 'W' || c.pattern[i] == 'B') plant.decisions_by_date[key] = WaterDecision::WATERED;
    if (c.pattern[i] == 'D') plant.decisions_by_date[key] = WaterDecision::DRY;
    if (c.pattern[i] == 'B') blocked.insert(key);
  }
  // Must come after the loop: the replant and dead-plant cases need an existing history to act on.
  if (c.tweak) c.tweak(plant);
  std::string out;
  for (DayCell cell : day_strip_cells(plant, blocked, kToday))
    out += cell == DayCell::WATERED ? 'W' : cell == DayCell::BLOCKED ? 'B' : cell == DayCell::DRY ? 'D' : 'T';
  return out;
}

TEST(DayStrip, CellsFollowThePlantRecordAndTheBlockedDays) {
  // Age 40 means 39 settled days and today. The strip holds thirty cells, so the expected text
  // skips the ten oldest letters, takes the other 29 and adds T.
  const std::string forty = "WWDWBWWBWDWWWBDWWWWDWBWWWDWWBWWWWDWWWW.";  // 39 settled days
  // In the replant row the old plant had a W on day(2), yet the new plant shows D there: the
  // earlier history must not leak into the new strip. Only day(1), recorded after the replant,
  // reads as watered.
  const StripCase cases[] = {
      {"planted today", 1, "", {}, "T"},
      {"three days, watered, blocked", 3, "WB", {}, "WBT"},
      {"undecided past days read as dry", 4, "W.D", {}, "WDDT"},
      {"watered today is still open", 2, "W", [](PlantState& p) { p.water_today(kToday); }, "WT"},
      {"twelve days", 12, "WWDWBWWBWDW", {}, "WWDWBWWBWDWT"},
      {"forty days keep the last thirty", 40, forty, {}, forty.substr(10, 29) + "T"},
      {"a replant in the window starts the strip again", 20, "WWWWWWWWWWWWWWWWWWW",
       [](PlantState& p) { p.plant_new(day(2), true); p.decisions_by_date[day(1)] = WaterDecision::WATERED; },
       "DWT"},
      {"a dead plant shows nothing", 10, "DDDDDDDDD", [](PlantState& p) { p.is_dead = true; p.plant_stage = 0; }, ""},
      {"planted after today (clock went back)", 1, "", [](PlantState& p) { p.planted_date = day(-3); }, "T"},
  };
  // The forty-day case: "." on the last settled day is dry.
  for (const StripCase& c : cases) {
    std::string expect = c.expect;
    // Lets the expected text be cut straight from the pattern, whose undecided days are drawn as
    // dry.
    for (char& ch : expect)
      if (ch == '.') ch = 'D';
    EXPECT_EQ(strip_of(c), expect) << c.name;
  }
}

TEST(DayStrip, CellsStayInsideTheStripAndGroupByFive) {
  const Rect2i last = DayStripView::cell_rect(DayStripView::DAYS - 1);
  // The strip must fit the Journal page next to its scroll bar (89 - 3 px).
  EXPECT_LE(last.x + last.w, 86);
  // Cell 5 opens the second group of five, so the step from cell 4 is the usual width and gap plus
  // the extra group gap.
  EXPECT_EQ(DayStripView::cell_rect(5).x - DayStripView::cell_rect(4).x,
            DayStripView::CELL_W + DayStripView::CELL_GAP + DayStripView::GROUP_GAP);
  EXPECT_EQ(DayStripView::cell_rect(DayStripView::PER_ROW).x, 0) << "the second row starts under the first";
  // At least one full cell height down, so the two rows cannot overlap.
  EXPECT_GT(DayStripView::cell_rect(DayStripView::PER_ROW).y, DayStripView::CELL_H - 1);
  DayStripView view;
  // More cells than the strip has room for: the view must cut them to DAYS. Only the number is
  // checked here, not which ones are kept.
  view.set_cells(std::vector<DayCell>(45, DayCell::DRY));
  EXPECT_EQ(view.cells().size(), static_cast<size_t>(DayStripView::DAYS));
}

// Each kind of day has its own shape, not only its own colour: no two marks cover the same
// pixels, and every mark stays inside its cell.
TEST(DayStrip, EachKindOfDayHasItsOwnShape) {
  const DayCell kinds[] = {DayCell::WATERED, DayCell::BLOCKED, DayCell::DRY, DayCell::TODAY};
  // Paints a mark's rectangles into a grid of flags. Comparing grids rather than rectangle lists
  // means that two marks built from different rectangles but covering the same pixels still count
  // as equal.
  auto mask = [](DayCell cell) {
    std::vector<bool> m(DayStripView::CELL_W * DayStripView::CELL_H, false);
    for (const Rect2i& r : day_cell_mark(cell)) {
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= DayStripView::CELL_W && r.y + r.h <= DayStripView::CELL_H);
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) m[y * DayStripView::CELL_W + x] = true;
    }
    return m;
  };
  for (DayCell a : kinds) {
    // An empty mark would differ from the other three and pass the comparison below, so it is
    // ruled out on its own.
    EXPECT_FALSE(day_cell_mark(a).empty());
    for (DayCell b : kinds)
      if (a != b) EXPECT_NE(mask(a), mask(b)) << static_cast<int>(a) << " vs " << static_cast<int>(b);
  }
}

// ---- the Journal ---------------------------------------------------------------------------------

TEST(JournalPage, LinesForEachKindOfSnapshot) {
  TranslationServer ts;
  // The count is the number of catalogues loaded. Without them the English texts below could not
  // be matched, so the test stops here.
  ASSERT_EQ(load_ui_catalogues(ts, SILLVANE_SOURCE_DIR), 4);
  ts.set_locale("en");
  UiTextLookup t(ts, false);

  struct Case {
    const char* name;
    std::function<void(PlantState&, MenuSnapshot&)> setup;
    // May be shorter than the page: only the lines listed are compared, from the top down.
    std::vector<std::string> expect;
  };
  const Case cases[] = {
      {"fresh save", [](PlantState&, MenuSnapshot& s) { s.plant_is_sprouting = true; },
       {"Today: 2026-07-14", "Plant: growing", "Sprout: day 1/10", "Days watered: 0", "Days missed: 0",
        "Current streak: 0", "Best streak: 0", "Plants lost: 0", "Plants planted: 1", "Streak was broken: no",
        "Plant age in days: 1", "Planted on: 2026-07-14"}},
      {"adult with history",
       [](PlantState& p, MenuSnapshot& s) {
         // The planting day counts as day 1: 26 days from 5 to 30 June plus 14 in July give the
         // age of 40. The sprouting flag is left alone here, and the sprout line comes out blank.
         p.plant_new("2026-06-05");
         s.stats.counters.total_watered_days = 33;
         s.stats.counters.total_missed_days = 6;
         s.stats.counters.current_streak = 4;
         s.stats.counters.best_streak = 9;
         s.stats.counters.plants_lost = 1;
         s.stats.counters.plants_planted = 2;
         // This flag alone drives the "Streak was broken" line; the current streak of 4 does not
         // contradict it.
         s.stats.session_broken = true;
       },
       {"Today: 2026-07-14", "Plant: growing", "", "Days watered: 33", "Days missed: 6",
        "Current streak: 4", "Best streak: 9", "Plants lost: 1", "Plants planted: 2", "Streak was broken: yes",
        "Plant age in days: 40", "Planted on: 2026-06-05"}},
      // A sprout that died: no day count beside the empty pot.
      {"dead plant",
       [](PlantState& p, MenuSnapshot& s) {
         p.plant_new("2026-07-01");
         p.is_dead = true;
         p.plant_stage = 0;
         // Left on deliberately for this row: the blank third line must then come from the plant
         // being dead, not from a cleared sprouting flag.
         s.plant_is_sprouting = true;
       },
       {"Today: 2026-07-14", "Plant: empty pot", ""}},
  };
  for (const Case& c : cases) {
    PlantState plant;
    // Every case starts from a plant set today, so "fresh save" needs no planting of its own and
    // reads as age 1.
    plant.plant_new(kToday);
    MenuSnapshot s;
    s.date_info.date_key = kToday;
    c.setup(plant, s);
    // The snapshot only points at the plant, so the plant has to stay alive until the lines are
    // built.
    s.plant_state = &plant;
    const std::vector<std::string> got = JournalPage::lines(s, t);
    // One line per key, including the blank ones, so a line's index stays the same whatever the
    // plant's state. Stopping here also keeps the indexing below within bounds.
    ASSERT_EQ(got.size(), JournalPage::LINE_KEYS().size()) << c.name;
    for (size_t i = 0; i < c.expect.size(); ++i) EXPECT_EQ(got[i], c.expect[i]) << c.name << " line " << i;
  }
}

// ---- the Settings page ------------------------------------------------------------------------------

class SettingsPageTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no setting or report carries over. The page
  // gets its save before it is built, and the signals are connected last, so the two lists hold
  // only what happens after setup.
  void SetUp() override {
    ASSERT_EQ(load_ui_catalogues(ts, SILLVANE_SOURCE_DIR), 4);
    ts.set_locale("en");
    // Loading from empty text puts the save at its defaults, the ones FreshSaveShowsTheDefaults
    // checks.
    save.load_game_from_text("", "/nonexistent/sillvane_save.cfg", false, kToday);
    page.set_save_service(&save);
    page.build(box, labels);
    // The handler only records. A test that needs the new value in the save has to store it
    // itself, as the language test does.
    page.setting_changed.connect([this](const std::string& k, const Variant& v) { reports.emplace_back(k, v); });
    page.language_changed.connect([this](const std::string& l) { languages.push_back(l); });
  }
  // Fullscreen comes in as an argument, while the other controls take their state from the save.
  void refresh(bool fullscreen = false) { page.update_controls(fullscreen, lookup); }

  // Order matters: lookup is built from ts and save from clock, so those two must come first. The
  // page comes after the save and the box it uses and is therefore destroyed before them.
  FakeClock clock{1784030400};
  TranslationServer ts;
  UiTextLookup lookup{ts, false};
  SaveService save{clock};
  VBoxContainer box{"PageVBox"};
  std::vector<std::pair<Label*, std::string>> labels;
  SettingsPage page;
  std::vector<std::pair<std::string, Variant>> reports;
  std::vector<std::string> languages;
};

TEST_F(SettingsPageTest, LanguageButtonCyclesThroughTheLanguages) {
  refresh();
  EXPECT_EQ(page.language_button->get_text(), "Auto");
  // The list starts one step after "auto", the state of a fresh save, and its last entry checks
  // that the cycle wraps round.
  const char* expect[][2] = {{"ru", "Русский"}, {"en", "English"}, {"es", "Español"}, {"tr", "Türkçe"}, {"auto", "Auto"}};
  for (const auto& [language, text] : expect) {
    // Emitting the signal stands for a click, with no input events or layout involved.
    page.language_button->pressed.emit();
    // The label has to change on the press itself; the save still holds the previous language at
    // this point.
    EXPECT_EQ(page.language_button->get_text(), text);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().first, "language");
    EXPECT_EQ(reports.back().second.as_string(), language);
    EXPECT_EQ(languages.back(), language);
    save.set_setting("language", language);  // what the room does with the report
  }
  // A stored value outside the cycle reads as "auto" on the page too.
  for (const char* stored : {"de", "EN", ""}) {
    // "EN" shows that the match is case-sensitive: it is not taken for "en".
    save.set_setting("language", stored);
    refresh();
    EXPECT_EQ(page.language_button->get_text(), "Auto") << stored;
    // The next language counts from "auto", so the press gives "ru" and not whatever might follow
    // the unknown value.
    page.language_button->pressed.emit();
    EXPECT_EQ(reports.back().second.as_string(), "ru") << stored;
  }
}

TEST_F(SettingsPageTest, RefreshReportsNothingAndNeverRewritesStoredValues) {
  // The first value lies between two slider steps and the next one above the slider's range, so
  // showing them forces the slider to a different number than the save holds.
  save.set_setting("master_volume", 0.33);
  save.set_setting("music_volume", 1.4);
  save.set_setting("sfx_volume", 0.0);
  save.set_setting("show_clock", false);
  save.set_setting("muted", true);
  refresh(true);
  // The second pass runs with controls that already show these values, and must be just as silent.
  refresh(true);
  EXPECT_TRUE(reports.empty());
  // The rounding and clamping stay on the page; the stored numbers survive a mere look at the
  // settings.
  EXPECT_DOUBLE_EQ(save.get_setting("master_volume").as_float(), 0.33);
  EXPECT_DOUBLE_EQ(save.get_setting("music_volume").as_float(), 1.4);
  // 0.33 is 6.6 steps of 0.05 and rounds to 7 steps, 0.35. The 1.4 below is clamped to the
  // slider's top.
  EXPECT_DOUBLE_EQ(page.master_volume->get_value(), 0.35);
  EXPECT_DOUBLE_EQ(page.music_volume->get_value(), 1.0);
  EXPECT_FALSE(page.show_clock_toggle->is_pressed());
  EXPECT_TRUE(page.fullscreen_toggle->is_pressed());
  EXPECT_EQ(page.fullscreen_toggle->get_text(), "") << "the check mark is drawn, not written";
  EXPECT_EQ(page.mute_button->get_text(), "Sound off");
}

TEST_F(SettingsPageTest, FreshSaveShowsTheDefaults) {
  refresh();
  for (HSlider* s : {page.master_volume, page.music_volume, page.sfx_volume}) EXPECT_DOUBLE_EQ(s->get_value(), 1.0);
  EXPECT_TRUE(page.show_clock_toggle->is_pressed());
  EXPECT_EQ(page.show_clock_toggle->get_tooltip_text(), "Show clock");
  EXPECT_EQ(page.mute_button->get_text(), "Sound on");
  EXPECT_FALSE(page.music_info_panel->is_visible());
}

TEST_F(SettingsPageTest, UserChangesReportTheirSettingAndValue) {
  refresh();
  // Changing a control directly acts like the user and must report, whereas update_controls
  // changes the same controls without a report. The two paths have to stay apart.
  page.show_clock_toggle->set_pressed(false);
  EXPECT_FALSE(page.show_clock_toggle->is_pressed());
  page.fullscreen_toggle->set_pressed(true);
  EXPECT_TRUE(page.fullscreen_toggle->is_pressed());
  // 0.62 is 12.4 steps of 0.05, so the slider settles on 12 steps and reports 0.6, not the raw
  // value.
  page.sfx_volume->set_value(0.62);
  page.mute_button->pressed.emit();
  // No refresh comes between the two presses, so the page must flip its own mute state: first
  // true, then false.
  page.mute_button->pressed.emit();
  // One report per change, with the two mute presses counted separately. A wrong count stops the
  // test before the indexing below.
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[0].first, "show_clock");
  EXPECT_FALSE(reports[0].second.as_bool());
  EXPECT_EQ(reports[1].first, "fullscreen");
  EXPECT_TRUE(reports[1].second.as_bool());
  EXPECT_EQ(reports[2].first, "sfx_volume");
  EXPECT_DOUBLE_EQ(reports[2].second.as_float(), 0.6);  // in steps of 0.05
  EXPECT_EQ(reports[3].first, "muted");
  EXPECT_TRUE(reports[3].second.as_bool());
  EXPECT_FALSE(reports[4].second.as_bool());
  EXPECT_EQ(page.mute_button->get_text(), "Sound on");
}

TEST_F(SettingsPageTest, MusicInfoButtonTogglesThePanelAndCloseHidesIt) {
  page.music_info_button->pressed.emit();
  EXPECT_TRUE(page.music_info_panel->is_visible());
  page.music_info_button->pressed.emit();
  EXPECT_FALSE(page.music_info_panel->is_visible());
  // The panel is opened again first, as the close button proves nothing on a hidden one.
  page.music_info_button->pressed.emit();
  page.music_info_close_button->pressed.emit();
  EXPECT_FALSE(page.music_info_panel->is_visible());
  // Opening the panel is not a setting, so nothing goes out to be saved.
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace sv
