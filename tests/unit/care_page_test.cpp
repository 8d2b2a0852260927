// The Care page's lines and buttons for each state of the plant and the window, in a catalogue
// language and with an empty catalogue (the built-in Russian fallbacks and the keys).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/i18n/po_catalogue.h"
#include "engine/i18n/translation_server.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/care_page.h"

namespace sv {
namespace {

// Drives a real CarePage through hand-made plant and window states and reads back what its labels
// and buttons show. A test builds a Page, alters a State that starts out healthy, and passes
// finish() to refresh(), after which the widgets are ready to inspect. The catalogue tests look up
// expected texts through the same UiTextLookup the page uses, so they pin which key is chosen and
// not its wording. The fallback tests compare with literal Russian strings and keys instead.
constexpr const char* kToday = "2026-07-14";

struct Page {
  // The members are complete before this body runs, so build() gets a finished box and lookup
  // whatever order they are declared in.
  explicit Page(TranslationServer& ts) : lookup(ts, false) { care.build(box, lookup); }
  VBoxContainer box{"PageVBox"};
  UiTextLookup lookup;
  CarePage care;
};

// A living sprout planted today, nothing done yet, a clean window.
struct State {
  PlantState plant;
  MenuSnapshot snapshot;
  // Some facts live in both the plant and the snapshot, such as sprouting, and are set to agree
  // here. A case that changes one side leaves the other at these values.
  State() {
    plant.plant_new(kToday);
    plant.is_sprouting = true;
    // The same day as plant_new() and the water_today() calls below, so a watering in a case
    // counts as today's.
    snapshot.date_info.date_key = kToday;
    snapshot.plant_is_sprouting = true;
    snapshot.topiary_eligibility.first_trim = true;
    // This reason does not disable the Trim button: the fresh sprout case expects it enabled,
    // while the status line explains that the plant must mature first.
    snapshot.topiary_eligibility.reason = "not_adult";
    snapshot.topiary_eligibility.shape_name_key = "TOPIARY_HEART";
  }
  // Links the snapshot to this State's own plant and returns a reference into the State, so the
  // State must stay alive, and must not be replaced by a copy, while the snapshot is in use.
  const MenuSnapshot& finish() {
    snapshot.plant_state = &plant;
    return snapshot;
  }
};

class CarePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body. Without this check a missing catalogue could
    // go unnoticed, since both sides of most comparisons come from the same lookup.
    ASSERT_EQ(load_ui_catalogues(translations, SILLVANE_SOURCE_DIR), 4);
    translations.set_locale("en");
  }
  TranslationServer translations;
};

TEST_F(CarePageTest, ButtonsAndLinesFollowEachStateOfThePlantAndTheWindow) {
  // A null key also switches off the check of its disabled flag, so the flag beside it is a
  // filler. The dead cases, for instance, give true after a null water_key and nothing reads it.
  // The wipe button and the window status have no null form and are checked in each case.
  struct Expect {
    const char* water_key;  // nullptr: no Water button (a dead plant)
    bool water_disabled;
    bool wipe_disabled;
    const char* wipe_key;
    const char* window_status_key;
    const char* need_key;  // the watering line; nullptr: hidden
    const char* trim_key;  // nullptr: no shaping row
    bool trim_disabled;
    const char* replant_key;  // nullptr: hidden
    bool replant_disabled;
  };
  struct Case {
    const char* name;
    std::function<void(State&)> setup;
    Expect expect;
  };
  const Case cases[] = {
      {"fresh sprout", [](State&) {},
       {"CARE_WATER", false, true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_NOT_WATERED", "CARE_TRIM", false,
        nullptr, false}},
      {"watered today",
       [](State& s) {
         s.plant.water_today(kToday);
         // The Water button already says this, so the page must not show it again as a status
         // line; the comparison with button texts at the end of the loop would fail.
         s.snapshot.care_status_key = "CARE_WATERED";
       },
       {"CARE_WATERED", true, true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_NEXT_DAY", "CARE_TRIM", false,
        nullptr, false}},
      {"watered behind a window that blocks the light",
       [](State& s) {
         s.plant.water_today(kToday);
         s.snapshot.window_dust_level = 7;
         // The button still reads as watered, but the line under it changes from CARE_NEXT_DAY to
         // CARE_WATER_NOT_COUNTING.
         s.snapshot.window_dust_blocks_growth = true;
       },
       {"CARE_WATERED", true, false, "CARE_WIPE_WINDOW_SHORT", "CARE_WINDOW_BLOCKING_LIGHT", "CARE_WATER_NOT_COUNTING",
        "CARE_TRIM", false, nullptr, false}},
      {"light dust", [](State& s) { s.snapshot.window_dust_level = 3; },
       {"CARE_WATER", false, false, "CARE_WIPE_WINDOW_SHORT", "CARE_WINDOW_LIGHT_DUST", "CARE_NOT_WATERED", "CARE_TRIM",
        false, nullptr, false}},
      {"dirty window", [](State& s) { s.snapshot.window_dust_level = 4; },
       {"CARE_WATER", false, false, "CARE_WIPE_WINDOW_SHORT", "CARE_WINDOW_DIRTY", "CARE_NOT_WATERED", "CARE_TRIM", false,
        nullptr, false}},
      {"wiped today",
       [](State& s) {
         s.snapshot.window_dust_level = 0;
         // Dust level 0 alone gives CARE_WINDOW_CLEAN_SHORT; this flag changes the button's text
         // to the wiped one, and the button stays disabled.
         s.snapshot.window_wiped_today = true;
       },
       {"CARE_WATER", false, true, "CARE_WINDOW_WIPED_SHORT", "CARE_WINDOW_CLEAN", "CARE_NOT_WATERED", "CARE_TRIM", false,
        nullptr, false}},
      {"dead, ready to replant",
       [](State& s) {
         // The snapshot still says the plant is sprouting, so death has to win over it when the
         // page picks its lines.
         s.plant.is_dead = true;
         s.snapshot.can_replant = true;
       },
       {nullptr, true, true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", nullptr, nullptr, true, "CARE_REPLANT", false}},
      {"dead and still crumbling",
       [](State& s) {
         s.plant.is_dead = true;
         // The replant button is already shown during the animation, but disabled and with
         // CARE_PLANT_FALLING as its text.
         s.snapshot.death_animation_playing = true;
       },
       {nullptr, true, true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", nullptr, nullptr, true, "CARE_PLANT_FALLING",
        true}},
      {"replanted today", [](State& s) { s.snapshot.replanted_today = true; },
       {"CARE_WATER", false, true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_NOT_WATERED", "CARE_TRIM", false,
        "CARE_REPLANTED_BUTTON", true}},
      {"a shape is held",
       [](State& s) {
         // A held shape disables Trim but leaves its text and its row in place.
         s.plant.topiary_active = true;
         s.plant.active_topiary_id = "dog";
         s.snapshot.topiary_display_day = 2;
       },
       {"CARE_WATER", false, true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_NOT_WATERED", "CARE_TRIM", true,
        nullptr, false}},
      {"the next shape's picture is missing", [](State& s) { s.snapshot.topiary_eligibility.reason = "missing_asset"; },
       {"CARE_WATER", false, true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_NOT_WATERED", "CARE_TRIM", true,
        nullptr, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new page for each case, so no text or visibility carries over from the case before.
    Page page(translations);
    State state;
    c.setup(state);
    page.care.refresh(state.finish(), page.lookup);
    UiTextLookup& t = page.lookup;
    const CarePage& p = page.care;
    const Expect& e = c.expect;
    EXPECT_EQ(p.care_actions_row->is_visible(), e.water_key != nullptr);
    if (e.water_key != nullptr) {
      EXPECT_EQ(p.water_button->is_disabled(), e.water_disabled);
      EXPECT_EQ(p.water_button->get_text(), t.tr(e.water_key));
    }
    EXPECT_EQ(p.wipe_window_button->is_disabled(), e.wipe_disabled);
    EXPECT_EQ(p.wipe_window_button->get_text(), t.tr(e.wipe_key));
    EXPECT_EQ(p.window_status->get_text(), t.tr(e.window_status_key));
    EXPECT_EQ(p.watered_today->is_visible(), e.need_key != nullptr);
    if (e.need_key != nullptr) EXPECT_EQ(p.watered_today->get_text(), t.tr(e.need_key));
    EXPECT_EQ(p.trim_actions_row->is_visible(), e.trim_key != nullptr);
    if (e.trim_key != nullptr) {
      EXPECT_EQ(p.trim_button->is_disabled(), e.trim_disabled);
      EXPECT_EQ(p.trim_button->get_text(), t.tr(e.trim_key));
    }
    EXPECT_EQ(p.replant_button->is_visible(), e.replant_key != nullptr);
    EXPECT_EQ(p.replant_slot->is_visible(), e.replant_key != nullptr) << "an empty slot takes no room";
    if (e.replant_key != nullptr) {
      EXPECT_EQ(p.replant_button->get_text(), t.tr(e.replant_key));
      EXPECT_EQ(p.replant_button->is_disabled(), e.replant_disabled);
    }
    // A dead plant: one line says so, and nothing about growth, age or watering.
    const bool dead = state.plant.is_dead;
    EXPECT_EQ(p.plant_state->is_visible(), dead);
    EXPECT_EQ(p.growth_progress->is_visible(), !dead);
    EXPECT_EQ(p.plant_age->is_visible(), !dead);
    // Every shown line says something, and says it once; no line repeats a button's text.
    std::vector<std::string> shown;
    for (const Label* l : {p.plant_state, p.growth_progress, p.plant_age, p.watered_today, p.dry_days, p.sprout_status,
                           p.window_dust_level, p.window_status}) {
      // A brace left in the text means a placeholder was never filled.
      EXPECT_EQ(l->get_text().find('{'), std::string::npos) << l->get_name() << ": " << l->get_text();
      // Works both ways: a visible line must have text, and a hidden one must have been emptied.
      EXPECT_EQ(l->is_visible(), !l->get_text().empty()) << l->get_name();
      if (!l->is_visible()) continue;
      for (const std::string& other : shown) EXPECT_NE(other, l->get_text()) << l->get_name();
      // Hidden buttons are compared too, so their texts count even when the player cannot see
      // them.
      for (const Button* b : {p.water_button, p.wipe_window_button, p.trim_button, p.replant_button})
        EXPECT_NE(l->get_text(), b->get_text()) << l->get_name();
      // Added after the checks, so a line is never compared with itself and each pair is compared
      // once.
      shown.push_back(l->get_text());
    }
  }
}

TEST_F(CarePageTest, StatusLinesNameTheSproutDayTheShapeAndWhatATrimStillNeeds) {
  // One page serves all four states below, so each refresh() must also replace what the previous
  // state left, as when growth_progress goes from sprout to adult to shape.
  Page page(translations);
  UiTextLookup& t = page.lookup;
  {
    State s;  // a sprout on its first day
    page.care.refresh(s.finish(), t);
    EXPECT_EQ(page.care.growth_progress->get_text(),
              UiTextLookup::fill_placeholders(t.tr("CARE_GROWTH_SPROUT"), {{"current", "1"}, {"max", "10"}}));
    EXPECT_FALSE(page.care.sprout_status->is_visible()) << "no message, no line";
    EXPECT_FALSE(page.care.dry_days->is_visible()) << "no dry days, no line";
    EXPECT_FALSE(page.care.window_dust_level->is_visible()) << "no dust, no line";
    EXPECT_EQ(page.care.trim_status_label->get_text(),
              UiTextLookup::fill_placeholders(t.tr("CARE_NEXT_TOPIARY"), {{"shape", t.tr("TOPIARY_HEART")}}) + "\n" +
                  t.tr("CARE_TRIM_WAIT_MATURE"));
  }
  {
    State s;  // grown up, trimmed before, three of five waterings since, two dry days
    s.snapshot.plant_is_sprouting = false;
    s.snapshot.successful_growth_days = 14;
    s.snapshot.adult_stage = 3;
    s.snapshot.visual_growth_phase = PlantState::PHASE_ADULT;
    // The reason is still "not_adult" from State, yet the watering count must appear: after a
    // first trim the page reports 3 of 5.
    s.snapshot.topiary_eligibility.first_trim = false;
    s.snapshot.topiary_eligibility.current_waterings = 3;
    s.snapshot.topiary_eligibility.required_waterings = 5;
    s.plant.dry_days = 2;
    page.care.refresh(s.finish(), t);
    EXPECT_FALSE(page.care.sprout_status->is_visible()) << "an adult has no empty sprout line";
    EXPECT_EQ(page.care.growth_progress->get_text(),
              UiTextLookup::fill_placeholders(t.tr("CARE_GROWTH_ADULT"), {{"stage", "3"}, {"max", "15"}}));
    EXPECT_EQ(page.care.dry_days->get_text(), t.tr("CARE_DRY_DAYS") + ": 2");
    const std::string status = page.care.trim_status_label->get_text();
    // A search rather than an exact match, so the status may hold other lines around the count.
    EXPECT_NE(status.find(UiTextLookup::fill_placeholders(t.tr("CARE_TRIM_WATERINGS"),
                                                          {{"current", "3"}, {"required", "5"}})),
              std::string::npos)
        << status;
  }
  {
    State s;  // the dog on its second day
    s.plant.topiary_active = true;
    s.plant.active_topiary_id = "dog";
    s.snapshot.topiary_display_day = 2;
    page.care.refresh(s.finish(), t);
    // The held shape is named from active_topiary_id; the snapshot's shape_name_key still says
    // TOPIARY_HEART, which is the next shape.
    EXPECT_EQ(page.care.growth_progress->get_text(),
              UiTextLookup::fill_placeholders(t.tr("CARE_GROWTH_TOPIARY"), {{"shape", t.tr("TOPIARY_DOG")}}));
    EXPECT_EQ(page.care.trim_status_label->get_text(),
              UiTextLookup::fill_placeholders(t.tr("CARE_TOPIARY_HOLD_DAY"), {{"day", "2"}}));
  }
  {
    State s;  // a message that is not one of the four confirmations gets its own line
    s.snapshot.care_status_key = "CARE_TRIM_WAIT_MATURE";
    page.care.refresh(s.finish(), t);
    EXPECT_TRUE(page.care.sprout_status->is_visible());
    EXPECT_EQ(page.care.sprout_status->get_text(), t.tr("CARE_TRIM_WAIT_MATURE"));
  }
}

TEST(CarePageFallbacks, WithoutCatalogueTextsFallbackLinesAreRussianAndPlainOnesShowTheirKeys) {
  // No catalogue and no locale, so whatever the page shows comes from built-in texts or from the
  // keys themselves.
  TranslationServer empty;
  Page page(empty);
  State s;
  s.snapshot.window_wiped_today = true;
  s.snapshot.care_status_key = "CARE_CLOCK_AHEAD";
  s.plant.topiary_active = true;
  // An unknown id must still give a readable line, so the general word "Фигура" stands in for the
  // shape's name.
  s.plant.active_topiary_id = "no_such_shape";
  s.snapshot.topiary_display_day = 1;
  page.care.refresh(s.finish(), page.lookup);
  EXPECT_EQ(page.care.window_status->get_text(), "Свет проходит свободно");
  EXPECT_EQ(page.care.wipe_window_button->get_text(), "Протёрто");
  EXPECT_EQ(page.care.water_button->get_text(), "CARE_WATER");
  EXPECT_EQ(page.care.sprout_status->get_text(), "CARE_CLOCK_AHEAD") << "no built-in text for this key";
  EXPECT_EQ(page.care.trim_button->get_text(), "Постричь");
  EXPECT_EQ(page.care.growth_progress->get_text(), "Подстрижено: Фигура");
  EXPECT_EQ(page.care.trim_status_label->get_text(), "Форма держится: день 1 из 2");
}

TEST(CarePageFallbacks, AMisspeltPlaceholderShowsTheGuardText) {
  TranslationServer ts;
  PoCatalogue po;
  // The page fills {day}, so {dya} would stay in the text as it is. The page must then drop the
  // translation and show the built-in line without a day number.
  po.parse("msgid \"CARE_TOPIARY_HOLD_DAY\"\nmsgstr \"{dya} of 2\"\n");
  ts.add_catalogue("en", po);
  // The faulty text is filed under "en", so this locale must be active for the page to meet it at
  // all.
  ts.set_locale("en");
  Page page(ts);
  State s;
  s.plant.topiary_active = true;
  s.plant.active_topiary_id = "heart";
  page.care.refresh(s.finish(), page.lookup);
  EXPECT_EQ(page.care.trim_status_label->get_text(), "Форма держится");
}

}  // namespace
}  // namespace sv
