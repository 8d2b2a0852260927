// The language choice: normalization, how a stored choice reads, the menu's cycle, and which
// locale "auto" gives with and without a platform language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/language/language_selection.h"

namespace sv {
namespace {

// The first two letters decide, in either case: "es_ES" gives "es" and "english" gives "en". A
// code that is too short, such as "e", or names a language outside the four falls back to "ru".
TEST(LanguageSelection, NormalizesToTheFourLocalesWithRussianForTheRest) {
  const std::pair<const char*, const char*> cases[] = {
      {"en-US", "en"}, {"TR", "tr"}, {"es_ES", "es"}, {"ru", "ru"}, {"En", "en"},
      {"de", "ru"},    {"pt_BR", "ru"}, {"", "ru"},   {"e", "ru"},  {"english", "en"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(LanguageSelection::normalize_language(in), out) << in;
}

// Reading a stored choice is stricter than normalizing a platform code: "EN" is not lowered to
// "en" here but counts as unknown, and so becomes "auto".
TEST(LanguageSelection, StoredChoicesOutsideTheListReadAsAuto) {
  const std::pair<const char*, const char*> cases[] = {
      {"auto", "auto"}, {"ru", "ru"}, {"tr", "tr"}, {"", "auto"}, {"de", "auto"}, {"EN", "auto"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(LanguageSelection::read_choice(in), out) << in;
}

TEST(LanguageSelection, TheCycleAndItsButtonTexts) {
  std::string lang = "auto";
  std::vector<std::string> seen;
  // Each result is fed back in, so five steps must pass through the four locales and end on "auto"
  // again.
  for (int i = 0; i < 5; ++i) seen.push_back(lang = LanguageSelection::next_in_cycle(lang));
  EXPECT_EQ(seen, (std::vector<std::string>{"ru", "en", "es", "tr", "auto"}));
  // An unknown code steps as "auto" would, to the first locale.
  EXPECT_EQ(LanguageSelection::next_in_cycle("de"), "ru");

  // A locale's text is its name in its own language. The second argument of button_text is the
  // label for "auto", and unknown codes show it too.
  const std::pair<const char*, const char*> texts[] = {
      {"ru", "Русский"}, {"en", "English"}, {"es", "Español"}, {"tr", "Türkçe"},
      {"auto", "Auto"},  {"de", "Auto"},
  };
  for (const auto& [lang_code, text] : texts)
    EXPECT_EQ(LanguageSelection::button_text(lang_code, "Auto"), text) << lang_code;
}

// The callbacks capture this, so a Rig must stay where it was built. They read bridge and os when
// called, which lets a test fill these in after construction.
struct Rig {
  std::string bridge, os;
  std::vector<std::string> applied;
  LanguageSelection sel{[this](const std::string& l) { applied.push_back(l); },
                        [this] { return bridge; }, [this] { return os; }};
};

TEST(LanguageSelection, AutoFollowsThePlatformThenTheBridgeThenTheSystem) {
  struct Case {
    const char* name;
    const char* reported;  // through platform_language_received, "" for none
    const char* bridge;
    const char* os;
    const char* locale;
  };
  const Case cases[] = {
      {"system only", "", "", "es_ES.UTF-8", "es"},
      {"bridge over system", "", "tr", "es", "tr"},
      {"reported over bridge", "en-US", "tr", "es", "en"},
      {"unknown system language", "", "", "de_DE", "ru"},
      {"nothing at all", "", "", "", "ru"},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.bridge = c.bridge;
    rig.os = c.os;
    if (*c.reported) rig.sel.on_platform_language_received("auto", c.reported);
    rig.sel.apply_saved_language("auto");
    EXPECT_EQ(rig.sel.applied_locale(), c.locale) << c.name;
  }
}

TEST(LanguageSelection, APlatformLanguageChangesOnlyAnAutoChoice) {
  Rig rig;
  rig.os = "es";
  rig.sel.apply_saved_language("ru");
  // The explicit choice "ru" wins and the call returns false, but "en" is kept for later.
  EXPECT_FALSE(rig.sel.on_platform_language_received("ru", "en"));
  EXPECT_EQ(rig.sel.applied_locale(), "ru");
  // An unknown stored value is "auto" here too, not Russian; the ignored report is remembered.
  rig.sel.apply_saved_language("de");
  // The system language is "es", so "en" here can only come from the remembered report.
  EXPECT_EQ(rig.sel.applied_locale(), "en");
  EXPECT_TRUE(rig.sel.on_platform_language_received("de", "TR"));
  EXPECT_EQ(rig.sel.applied_locale(), "tr");
}

TEST(LanguageSelection, PickingAutoInTheMenuReturnsToTheLanguageThePlatformReported) {
  Rig rig;
  rig.os = "es";
  rig.sel.on_platform_language_received("auto", "en");
  EXPECT_EQ(rig.sel.on_menu_language_changed("tr"), "tr");
  EXPECT_EQ(rig.sel.applied_locale(), "tr");
  rig.sel.on_platform_language_received("tr", "");  // an empty report forgets nothing
  EXPECT_EQ(rig.sel.on_menu_language_changed("auto"), "auto");
  EXPECT_EQ(rig.sel.applied_locale(), "en");
  EXPECT_EQ(rig.sel.on_menu_language_changed("xx"), "auto");
  // The entries come from the first report, then the picks "tr", "auto" and "xx". The empty report
  // applies nothing, while a pick that leads to the same locale is applied again.
  EXPECT_EQ(rig.applied, (std::vector<std::string>{"en", "tr", "en", "en"}));
}

}  // namespace
}  // namespace sv
