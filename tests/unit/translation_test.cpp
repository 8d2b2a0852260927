/*
 * Follows a UI text from PO source to label: PoCatalogue parses it, TranslationServer picks it by
 * locale, and UiTextLookup adds fallbacks, placeholder filling and warnings. The earlier tests use
 * inline PO text, while the last one loads the shipped ru, en, es and tr files and holds them
 * against the key lists in the code. Tests that count warnings share a fixture that redirects the
 * log sink for the length of one test, so each count covers what that test has logged so far.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/core/log.h"
#include "engine/i18n/po_catalogue.h"
#include "engine/i18n/translation_server.h"
#include "game/localization/ui_text_lookup.h"

namespace sv {
namespace {

// ---- PO parsing ------------------------------------------------------------------------------

TEST(PoCatalogue, ReadsEntriesEscapesContinuationsCommentsAndFlags) {
  // One input mixes a UTF-8 byte order mark, CRLF and LF line ends, an indented continuation line
  // and a last line without a newline, so the parser must accept them all in a single pass.
  const char* po =
      "\xEF\xBB\xBF# translator comment\r\n"
      "msgid \"\"\r\n"
      "msgstr \"\"\r\n"
      "\"Language: tr\\n\"\r\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
      "\r\n"
      "#. extracted comment\n"
      "#: source.cpp:12\n"
      "msgid \"PLAIN\"\n"
      "msgstr \"Düz metin\"\n"
      "\n"
      "msgid \"ESCAPES\"\n"
      "msgstr \"a\\\"b\\\\c\\nd\\te\\x41\\101\"\n"
      "\n"
      "msgid \"\"\n"
      "\"MULTI\"\n"
      "\"_LINE\"\n"
      "msgstr \"\"\n"
      "\"first \"\n"
      "   \"second\"\n"
      "\n"
      "#, fuzzy, c-format\n"
      "msgid \"FUZZY\"\n"
      "msgstr \"not used\"\n"
      "\n"
      "msgid \"UNTRANSLATED\"\n"
      "msgstr \"\"\n"
      "\n"
      "msgctxt \"menu\"\n"
      "msgid \"OPEN\"\n"
      "msgstr \"Aç\"\n"
      "\n"
      "msgid \"ONE_FILE\"\n"
      "msgid_plural \"FILES\"\n"
      "msgstr[0] \"dosya\"\n"
      "msgstr[1] \"dosyalar\"\n"
      "\n"
      "#~ msgid \"OBSOLETE\"\n"
      "#~ msgstr \"eski\"\n"
      "msgid \"LAST\"\n"
      "msgstr \"son\"";  // no newline at the end
  PoCatalogue c;
  // Zero means no problems: fuzzy, untranslated and obsolete entries are left out without being
  // reported as errors.
  EXPECT_EQ(c.parse(po), 0) << (c.problems().empty() ? "" : c.problems().front());
  EXPECT_EQ(c.language(), "tr");
  // A context is joined to its id with byte 4, so OPEN alone finds nothing while menu, byte 4,
  // OPEN does. In ESCAPES, hex 41 and octal 101 are both 65, hence the two letters A. A plural
  // entry is found by its singular id and yields msgstr[0]. The empty id belongs to the header,
  // which is read through language() and is not found as a text.
  struct Case {
    const char* id;
    const char* text;  // nullptr: no entry
  } cases[] = {
      {"PLAIN", "Düz metin"},
      {"ESCAPES", "a\"b\\c\nd\teAA"},
      {"MULTI_LINE", "first second"},
      {"FUZZY", nullptr},
      {"UNTRANSLATED", nullptr},
      {"OPEN", nullptr},
      {"menu\x04OPEN", "Aç"},
      {"ONE_FILE", "dosya"},
      {"OBSOLETE", nullptr},
      {"LAST", "son"},
      {"", nullptr},
  };
  for (const Case& k : cases) {
    const std::string* got = c.find(k.id);
    if (k.text == nullptr) {
      EXPECT_EQ(got, nullptr) << k.id;
    } else {
      // ASSERT leaves the test here on a null result, before the next line dereferences it.
      ASSERT_NE(got, nullptr) << k.id;
      EXPECT_EQ(*got, k.text) << k.id;
    }
  }
}

TEST(PoCatalogue, BadLinesDropOnlyTheirEntryAndAreReported) {
  // The five faults are the leading garbage, the unknown escape, the unclosed string, the second
  // msgstr and the id without a msgstr. Each is followed by input that must still parse, so the
  // parser has to pick up again at the next entry.
  const char* po =
      "garbage before anything\n"
      "msgid \"GOOD_1\"\n"
      "msgstr \"one\"\n"
      "\n"
      "msgid \"BAD_ESCAPE\"\n"
      "msgstr \"x\\q\"\n"
      "\n"
      "msgid \"UNCLOSED\"\n"
      "msgstr \"open\n"
      "\n"
      "msgid \"TWO_STRS\"\n"
      "msgstr \"a\"\n"
      "msgstr \"b\"\n"
      "\n"
      "msgid \"NO_STR\"\n"
      "\n"
      "msgid \"GOOD_2\"\n"
      "msgstr \"two\"\n"
      "\"\\\\\"\n";
  PoCatalogue c;
  EXPECT_EQ(c.parse(po), 5);
  // TWO_STRS is dropped whole rather than kept with its first or last string, which leaves just
  // the two good entries.
  EXPECT_EQ(c.size(), 2u);
  ASSERT_NE(c.find("GOOD_1"), nullptr);
  ASSERT_NE(c.find("GOOD_2"), nullptr);
  // The continuation line holds an escaped backslash, so "two" gains a single backslash.
  EXPECT_EQ(*c.find("GOOD_2"), "two\\");
}

// ---- translation service ---------------------------------------------------------------------

PoCatalogue catalogue(const char* text) {
  // The problem count is ignored here, so a typo in a test's PO text shows up later as a failed
  // lookup.
  PoCatalogue c;
  c.parse(text);
  return c;
}

TEST(TranslationServer, CurrentLocaleThenItsLanguageThenTheKey) {
  TranslationServer t;
  t.add_catalogue("en", catalogue("msgid \"HELLO\"\nmsgstr \"Hello\"\nmsgid \"ONLY_EN\"\nmsgstr \"only\"\n"));
  t.add_catalogue("en_GB", catalogue("msgid \"HELLO\"\nmsgstr \"Hullo\"\n"));
  t.add_catalogue("ru", catalogue("msgid \"HELLO\"\nmsgstr \"Привет\"\n"));
  // No locale has been set yet, so this pins the default.
  EXPECT_EQ(t.get_locale(), "ru");
  EXPECT_EQ(t.translate("HELLO"), "Привет");
  // set_locale returns whether the locale changed, and setting the current one again gives false.
  EXPECT_FALSE(t.set_locale("ru"));
  EXPECT_TRUE(t.set_locale("en_GB"));
  EXPECT_EQ(t.translate("HELLO"), "Hullo");
  // en_GB lacks this key, so the lookup drops the region and finds it in en.
  EXPECT_EQ(t.translate("ONLY_EN"), "only");
  EXPECT_EQ(t.translate("MISSING"), "MISSING");
  t.set_locale("de");
  // No catalogue exists for de, and neither en nor the default ru steps in. translate() then gives
  // back the key, while find() below returns null, which lets a caller tell a missing text from a
  // real one.
  EXPECT_EQ(t.translate("HELLO"), "HELLO");
  EXPECT_EQ(t.find("HELLO"), nullptr);
}

// ---- the menu's lookups ----------------------------------------------------------------------

struct UiTextLookupTest : ::testing::Test {
  void SetUp() override {
    // The sink holds a pointer to this fixture, so TearDown must remove it before the log vector
    // is destroyed.
    set_log_sink([this](LogLevel, const std::string& line) { log.push_back(line); });
    // The misspelt {dya} in BROKEN stays unfilled when a caller supplies day, which is what the
    // guard test needs.
    translations.add_catalogue("en", catalogue("msgid \"CARE_WATERED\"\nmsgstr \"Watered\"\n"
                                               "msgid \"PAGE_CARE\"\nmsgstr \"Care\"\n"
                                               "msgid \"BROKEN\"\nmsgstr \"Day {dya}\"\n"));
    translations.set_locale("en");
  }
  void TearDown() override { set_log_sink(nullptr); }
  int count(const std::string& text) const {
    int n = 0;
    // Adds one for each matching line, however often the text occurs within it.
    for (const auto& l : log) n += l.find(text) != std::string::npos;
    return n;
  }
  TranslationServer translations;
  std::vector<std::string> log;
};

TEST_F(UiTextLookupTest, FallbackLookupTakesCatalogueThenCallerThenBuiltInRussianThenKey) {
  UiTextLookup t(translations, false);
  // The two rows for CARE_WINDOW_WIPED_TODAY differ just in the caller's text: an empty fallback
  // counts as none and lets the built-in table answer, a non-empty one comes before it.
  struct Case {
    const char* key;
    const char* fallback;
    const char* expected;
  } cases[] = {
      {"CARE_WATERED", "ignored", "Watered"},                        // catalogue wins
      {"CARE_WINDOW_WIPED_TODAY", "", "Окно сегодня протёрто"},      // built-in Russian
      {"CARE_WINDOW_WIPED_TODAY", "caller's", "caller's"},           // caller's text first
      {"CARE_TRIMMED", "", "CARE_TRIMMED"},                          // nothing: the key
  };
  for (const Case& c : cases) EXPECT_EQ(t.tr_or_fallback(c.key, c.fallback), c.expected) << c.key;
  // The plain lookup never uses the built-in table.
  EXPECT_EQ(t.tr("CARE_WINDOW_CLEAN_SHORT"), "CARE_WINDOW_CLEAN_SHORT");
  EXPECT_EQ(t.tr("PAGE_CARE"), "Care");
}

TEST_F(UiTextLookupTest, GuardedTextReplacesUnfilledPlaceholdersAndBareKeys) {
  UiTextLookup t(translations, false);
  // Filling leaves unknown names in place and gives no error, so the leftover brace is what
  // safe_label_text has to notice.
  std::string filled = UiTextLookup::fill_placeholders(t.tr("BROKEN"), {{"day", "2"}});
  EXPECT_EQ(filled, "Day {dya}");
  EXPECT_EQ(t.safe_label_text(filled, "Форма держится", "BROKEN"), "Форма держится");
  EXPECT_EQ(count("Unresolved localization placeholder: BROKEN -> Day {dya}"), 1);
  // A text equal to its own key means the lookup found nothing, so it is replaced as well.
  EXPECT_EQ(t.safe_label_text("KEY", "fb", "KEY"), "fb");
  EXPECT_EQ(t.safe_label_text("Day 2", "fb", "BROKEN"), "Day 2");
  // The second line comes from the bare key, which is logged under the same prefix. The accepted
  // "Day 2" adds none.
  EXPECT_EQ(count("Unresolved localization placeholder"), 2);
}

TEST(UiTextLookup, FillsNamedPlaceholdersAndLeavesOthers) {
  // Repeated names are each filled, and stray or unclosed braces are copied as they are: in
  // "}{current}{" only the middle part changes, giving "}3{".
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"{current}/{max}", "3/10"},
      {"{max}{max}", "1010"},
      {"{other} {current}", "{other} 3"},
      {"no braces", "no braces"},
      {"open { only", "open { only"},
      {"}{current}{", "}3{"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UiTextLookup::fill_placeholders(c.text, {{"current", "3"}, {"max", "10"}}), c.expected) << c.text;
}

TEST_F(UiTextLookupTest, RequiredKeyCheckWarnsOncePerLocaleAndKeyInDeveloperBuildsOnly) {
  UiTextLookup dev(translations, true);
  dev.check_all_required_keys();  // en has only PAGE_CARE of the required keys
  const int required = static_cast<int>(UiTextLookup::REQUIRED_UI_TRANSLATION_KEYS().size());
  EXPECT_EQ(count("Missing registered UI translation: "), required - 1);
  // The locale suffix keeps this from matching longer keys that begin with CARE_WATER.
  EXPECT_EQ(count("Missing registered UI translation: CARE_WATER (locale en)"), 1);
  dev.tr_or_fallback("CARE_WATER");
  dev.check_all_required_keys();
  // Neither the single lookup nor the second full check adds a line, because each key was already
  // reported for en.
  EXPECT_EQ(count("Missing registered UI translation: "), required - 1);
  // Keys that are not required are never reported.
  dev.tr_or_fallback("CARE_TRIMMED");
  EXPECT_EQ(count("CARE_TRIMMED"), 0);
  // A new locale starts afresh, so the key already reported for en is reported again for tr.
  translations.set_locale("tr");
  dev.tr_or_fallback("CARE_WATER");
  EXPECT_EQ(count("Missing registered UI translation: CARE_WATER (locale tr)"), 1);

  // Drops the developer instance's warnings, so the zero below speaks for the release instance
  // alone.
  log.clear();
  UiTextLookup release(translations, false);
  release.check_all_required_keys();
  release.tr_or_fallback("CARE_WATER");
  EXPECT_EQ(count("Missing registered UI translation"), 0);
}

// ---- the shipped catalogues ------------------------------------------------------------------

std::set<std::string> placeholders(const std::string& text) {
  // A set ignores order and repetition, so a translation may move {day} or use it twice and still
  // match.
  std::set<std::string> out;
  static const std::regex re("\\{[a-z_]+\\}");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

TEST(UiCatalogues, EveryLanguageCarriesEveryKeyWithTheRussianPlaceholders) {
  std::map<std::string, PoCatalogue> all;
  for (const char* locale : {"ru", "en", "es", "tr"}) {
    PoCatalogue& c = all[locale];
    ASSERT_TRUE(c.load(std::string(SILLVANE_SOURCE_DIR) + "/localization/ui." + locale + ".po")) << locale;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(c.problems().empty()) << locale << ": " << c.problems().front();
    EXPECT_EQ(c.language(), locale);
  }
  for (const auto& [locale, c] : all) {
    // Finding each key here and then matching the sizes below shows that a catalogue has no extra
    // entries, as long as the key list holds no duplicates. A text equal to its key counts as
    // untranslated.
    for (const std::string& key : UiTextLookup::UI_TRANSLATION_KEYS()) {
      const std::string* text = c.find(key);
      ASSERT_NE(text, nullptr) << locale << " lacks " << key;
      EXPECT_FALSE(text->empty()) << locale << " " << key;
      EXPECT_NE(*text, key) << locale;
      EXPECT_EQ(placeholders(*text), placeholders(*all["ru"].find(key))) << locale << " " << key;
    }
    // Nothing the game never asks for.
    EXPECT_EQ(c.size(), UiTextLookup::UI_TRANSLATION_KEYS().size()) << locale;
  }
  // The loop above walks the full list only, so a required key must be in it to be covered in each
  // language.
  for (const std::string& key : UiTextLookup::REQUIRED_UI_TRANSLATION_KEYS()) {
    const auto& keys = UiTextLookup::UI_TRANSLATION_KEYS();
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  }
  TranslationServer server;
  // Repeats the loading through the game's own function, which returns how many catalogues it
  // loaded.
  EXPECT_EQ(load_ui_catalogues(server, SILLVANE_SOURCE_DIR), 4);
  server.set_locale("es");
  EXPECT_EQ(server.translate("PAGE_SETTINGS"), "Ajustes");
}

}  // namespace
}  // namespace sv
