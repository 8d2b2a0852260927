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

constexpr const char* kToday = "2026-07-14";

struct Page {
  explicit Page(TranslationServer& ts) : lookup(ts, false) { care.build(box, lookup); }
  VBoxContainer box{"PageVBox"};
  UiTextLookup lookup;
  CarePage care;
};

// A living sprout planted today, nothing done yet, a clean window.
struct State {
  PlantState plant;
  MenuSnapshot snapshot;
  State() {
    plant.plant_new(kToday);
    plant.is_sprouting = true;
    snapshot.date_info.date_key = kToday;
    snapshot.plant_is_sprouting = true;
    snapshot.topiary_eligibility.first_trim = true;
    snapshot.topiary_eligibility.reason = "not_adult";
    snapshot.topiary_eligibility.shape_name_key = "TOPIARY_HEART";
  }
  const MenuSnapshot& finish() {
    snapshot.plant_state = &plant;
    return snapshot;
  }
};

class CarePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(load_ui_catalogues(translations, SILLVANE_SOURCE_DIR), 4);
    translations.set_locale("en");
  }
  TranslationServer translations;
};

TEST_F(CarePageTest, ButtonsAndLinesFollowEachStateOfThePlantAndTheWindow) {
  struct Expect {
    bool water_disabled;
    const char* water_key;
    bool wipe_disabled;
    const char* wipe_key;
    const char* window_status_key;
    const char* next_water_key;
    bool trim_disabled;
    const char* trim_key;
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
       {false, "CARE_WATER", true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_WATER", false, "CARE_TRIM",
        nullptr, false}},
      {"watered today",
       [](State& s) {
         s.plant.water_today(kToday);
         s.snapshot.care_status_key = "CARE_WATERED";
       },
       {true, "CARE_WATERED", true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_NEXT_DAY", false,
        "CARE_TRIM", nullptr, false}},
      {"watered behind a window that blocks the light",
       [](State& s) {
         s.plant.water_today(kToday);
         s.snapshot.window_dust_level = 7;
         s.snapshot.window_dust_blocks_growth = true;
       },
       {true, "CARE_WATERED", false, "CARE_WIPE_WINDOW_SHORT", "CARE_WINDOW_BLOCKING_LIGHT",
        "CARE_WINDOW_BLOCKING_LIGHT", false, "CARE_TRIM", nullptr, false}},
      {"light dust", [](State& s) { s.snapshot.window_dust_level = 3; },
       {false, "CARE_WATER", false, "CARE_WIPE_WINDOW_SHORT", "CARE_WINDOW_LIGHT_DUST", "CARE_WATER", false,
        "CARE_TRIM", nullptr, false}},
      {"dirty window", [](State& s) { s.snapshot.window_dust_level = 4; },
       {false, "CARE_WATER", false, "CARE_WIPE_WINDOW_SHORT", "CARE_WINDOW_DIRTY", "CARE_WATER", false, "CARE_TRIM",
        nullptr, false}},
      {"wiped today",
       [](State& s) {
         s.snapshot.window_dust_level = 0;
         s.snapshot.window_wiped_today = true;
       },
       {false, "CARE_WATER", true, "CARE_WINDOW_WIPED_SHORT", "CARE_WINDOW_CLEAN", "CARE_WATER", false, "CARE_TRIM",
        nullptr, false}},
      {"dead, ready to replant",
       [](State& s) {
         s.plant.is_dead = true;
         s.snapshot.can_replant = true;
       },
       {true, "CARE_WATER", true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_WATER", true, "CARE_TRIM",
        "CARE_REPLANT", false}},
      {"dead and still crumbling",
       [](State& s) {
         s.plant.is_dead = true;
         s.snapshot.death_animation_playing = true;
       },
       {true, "CARE_WATER", true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_WATER", true, "CARE_TRIM",
        "CARE_PLANT_FALLING", true}},
      {"replanted today", [](State& s) { s.snapshot.replanted_today = true; },
       {false, "CARE_WATER", true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_WATER", false, "CARE_TRIM",
        "CARE_REPLANTED_BUTTON", true}},
      {"a shape is held",
       [](State& s) {
         s.plant.topiary_active = true;
         s.plant.active_topiary_id = "dog";
         s.snapshot.topiary_display_day = 2;
       },
       {false, "CARE_WATER", true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_WATER", true,
        "CARE_TOPIARY_ACTIVE_BUTTON", nullptr, false}},
      {"the next shape's picture is missing", [](State& s) { s.snapshot.topiary_eligibility.reason = "missing_asset"; },
       {false, "CARE_WATER", true, "CARE_WINDOW_CLEAN_SHORT", "CARE_WINDOW_CLEAN", "CARE_WATER", true, "CARE_TRIM",
        nullptr, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page(translations);
    State state;
    c.setup(state);
    page.care.refresh(state.finish(), page.lookup);
    UiTextLookup& t = page.lookup;
    const CarePage& p = page.care;
    const Expect& e = c.expect;
    EXPECT_EQ(p.water_button->is_disabled(), e.water_disabled);
    EXPECT_EQ(p.water_button->get_text(), t.tr(e.water_key));
    EXPECT_EQ(p.wipe_window_button->is_disabled(), e.wipe_disabled);
    EXPECT_EQ(p.wipe_window_button->get_text(), t.tr(e.wipe_key));
    EXPECT_EQ(p.window_status->get_text(), t.tr(e.window_status_key));
    EXPECT_EQ(p.next_water->get_text(), t.tr(e.next_water_key));
    EXPECT_EQ(p.trim_button->is_disabled(), e.trim_disabled);
    EXPECT_EQ(p.trim_button->get_text(), t.tr(e.trim_key));
    EXPECT_EQ(p.replant_button->is_visible(), e.replant_key != nullptr);
    if (e.replant_key != nullptr) {
      EXPECT_EQ(p.replant_button->get_text(), t.tr(e.replant_key));
      EXPECT_EQ(p.replant_button->is_disabled(), e.replant_disabled);
    }
    for (const Label* l : {p.care_date, p.plant_state, p.plant_age, p.watered_today, p.dry_days, p.window_dust_level,
                           p.window_wiped_today})
      EXPECT_EQ(l->get_text().find('{'), std::string::npos) << l->get_name() << ": " << l->get_text();
  }
}

TEST_F(CarePageTest, StatusLinesNameTheSproutDayTheShapeAndWhatATrimStillNeeds) {
  Page page(translations);
  UiTextLookup& t = page.lookup;
  {
    State s;  // a sprout on its first day
    page.care.refresh(s.finish(), t);
    EXPECT_EQ(page.care.sprout_status->get_text(),
              UiTextLookup::fill_placeholders(t.tr("CARE_SPROUT_PROGRESS_VALUE"), {{"current", "1"}, {"max", "10"}}));
    EXPECT_FALSE(page.care.growth_progress->is_visible()) << "a sprout has no adult line";
    EXPECT_EQ(page.care.trim_status_label->get_text(),
              UiTextLookup::fill_placeholders(t.tr("CARE_NEXT_TOPIARY"), {{"shape", t.tr("TOPIARY_HEART")}}) + "\n" +
                  t.tr("CARE_TRIM_WAIT_MATURE"));
  }
  {
    State s;  // grown up, trimmed before, three of five waterings since
    s.snapshot.plant_is_sprouting = false;
    s.snapshot.successful_growth_days = 14;
    s.snapshot.adult_stage = 3;
    s.snapshot.visual_growth_phase = PlantState::PHASE_ADULT;
    s.snapshot.topiary_eligibility.first_trim = false;
    s.snapshot.topiary_eligibility.current_waterings = 3;
    s.snapshot.topiary_eligibility.required_waterings = 5;
    page.care.refresh(s.finish(), t);
    EXPECT_EQ(page.care.sprout_status->get_text(), "");
    EXPECT_TRUE(page.care.growth_progress->is_visible());
    EXPECT_EQ(page.care.growth_progress->get_text(),
              UiTextLookup::fill_placeholders(t.tr("CARE_GROWTH_ADULT"), {{"stage", "3"}}));
    const std::string status = page.care.trim_status_label->get_text();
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
    EXPECT_EQ(page.care.trim_status_label->get_text(),
              UiTextLookup::fill_placeholders(t.tr("CARE_TOPIARY_ACTIVE_DAY"), {{"shape", t.tr("TOPIARY_DOG")}, {"day", "2"}}));
  }
}

TEST(CarePageFallbacks, WithoutCatalogueTextsFallbackLinesAreRussianAndPlainOnesShowTheirKeys) {
  TranslationServer empty;
  Page page(empty);
  State s;
  s.snapshot.window_wiped_today = true;
  s.snapshot.care_status_key = "CARE_TRIMMED";
  s.plant.topiary_active = true;
  s.plant.active_topiary_id = "no_such_shape";
  s.snapshot.topiary_display_day = 1;
  page.care.refresh(s.finish(), page.lookup);
  EXPECT_EQ(page.care.window_wiped_today->get_text(), "Окно сегодня протёрто");
  EXPECT_EQ(page.care.wipe_window_button->get_text(), "Протёрто");
  EXPECT_EQ(page.care.water_button->get_text(), "CARE_WATER");
  EXPECT_EQ(page.care.sprout_status->get_text(), "CARE_TRIMMED") << "no built-in text for this key";
  EXPECT_EQ(page.care.trim_button->get_text(), "Форма держится");
  EXPECT_EQ(page.care.trim_status_label->get_text(), "Фигура — день 1/2");
}

TEST(CarePageFallbacks, AMisspeltPlaceholderShowsTheGuardText) {
  TranslationServer ts;
  PoCatalogue po;
  po.parse("msgid \"CARE_TOPIARY_ACTIVE_DAY\"\nmsgstr \"{shap} day {day}/2\"\n");
  ts.add_catalogue("en", po);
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
