/*
 * Checks which platform bridge gets chosen, what the Yandex bridge exchanges with its page, and
 * how pause causes combine. A fake page records the scripts and calls it receives and keeps the
 * callbacks the bridge registers, so a test plays the page's part by invoking them. Choosing a
 * bridge with a page in a browser build also initializes it, so a page has to be set up before
 * that call. The fixture gathers warning lines, which lets tests tell a silent fallback from a
 * reported one. Cloud text is checked in both directions: page answers parsed into records, and
 * records escaped into a script argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "game/platform/pause_state.h"
#include "game/platform/platform_bridge_choice.h"
#include "game/platform/yandex_platform_bridge.h"
#include "support/fake_page.h"

using namespace sv;

namespace {

using test::FakePage;

// Keeps warnings only; lines of other levels are dropped, so an empty list means no warning, not
// an empty log.
class PlatformBridgeTest : public ::testing::Test {
 protected:
  // The sink is global to the process and its lambda captures this fixture, so TearDown has to
  // clear it before the fixture is destroyed.
  void SetUp() override {
    set_log_sink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override { set_log_sink(nullptr); }
  std::vector<std::string> warnings;
};

VariantDict loaded_cloud(PlatformBridge& bridge) { return bridge.load_cloud_save(); }

TEST_F(PlatformBridgeTest, DesktopFallsBackToStandaloneWithoutPageScript) {
  FakePage page;
  // A missing bridge and a working page must both end up standalone: without a browser build the
  // page's presence decides nothing. The casts give both list elements one type, which the loop
  // needs to deduce its list.
  for (JavaScriptBridge* js : {static_cast<JavaScriptBridge*>(nullptr), static_cast<JavaScriptBridge*>(&page)}) {
    std::unique_ptr<PlatformBridge> bridge = choose_platform_bridge(js, /*browser_build=*/false);
    EXPECT_EQ(bridge->get_platform_name(), "standalone");
    EXPECT_TRUE(bridge->is_available());
    EXPECT_EQ(loaded_cloud(*bridge), VariantDict{});
    // These calls have nowhere to go on a standalone bridge; the empty page lists after the loop
    // show that none of them leaked into a script.
    bridge->save_cloud_data({{"game", VariantDict{{"updated_at", 5}}}});
    bridge->gameplay_start();
    bridge->game_ready();
  }
  EXPECT_TRUE(page.evaluated.empty());
  EXPECT_TRUE(page.callbacks.empty());
  // A browser build whose engine has no JavaScript bridge is standalone too.
  EXPECT_EQ(choose_platform_bridge(nullptr, true)->get_platform_name(), "standalone");
}

TEST_F(PlatformBridgeTest, YandexBridgeTalksToThePageObject) {
  FakePage page;
  std::unique_ptr<PlatformBridge> bridge = choose_platform_bridge(&page, true);
  ASSERT_EQ(bridge->get_platform_name(), "yandex");
  EXPECT_EQ(page.count(YandexPlatformBridge::SCRIPT_INITIALIZE), 1);
  // The order and the argument counts matter below: calls[0] carries the pause and resume
  // callbacks, calls[1] the language callback and calls[2] the cloud callback.
  ASSERT_EQ(page.calls.size(), 3u);
  EXPECT_EQ(page.calls[0].first, "SillvaneYandexBridge.registerGameApiCallbacks");
  EXPECT_EQ(page.calls[0].second.size(), 2u);
  EXPECT_EQ(page.calls[1].first, "SillvaneYandexBridge.registerLanguageCallback");
  EXPECT_EQ(page.calls[2].first, "SillvaneYandexBridge.registerCloudSaveCallback");
  EXPECT_EQ(bridge->get_preferred_language(), "tr");
  EXPECT_EQ(bridge->language(), "tr") << "named during initialize, kept for whoever listens later";

  int pauses = 0, resumes = 0;
  std::vector<std::string> languages;
  bridge->platform_pause_requested.connect([&] { ++pauses; });
  bridge->platform_resume_requested.connect([&] { ++resumes; });
  bridge->platform_language_received.connect([&](const std::string& l) { languages.push_back(l); });
  // A recorded argument is the index of a callback in page.callbacks, so each of these lines acts
  // as the page calling back: pause first, then resume.
  page.callbacks[page.calls[0].second[0]]({});
  page.callbacks[page.calls[0].second[1]]({});
  page.callbacks[page.calls[1].second[0]]({"es"});
  // An empty language and a call with no argument are both ignored: the signal fires once, for
  // "es", and language() stays at "es".
  page.callbacks[page.calls[1].second[0]]({""});
  page.callbacks[page.calls[1].second[0]]({});
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(languages, std::vector<std::string>{"es"});
  EXPECT_EQ(bridge->language(), "es");
  EXPECT_FALSE(bridge->platform_paused()) << "the last word was the resume";

  // A late answer of the page's cloud read reaches cloud_data_loaded, parsed as load_cloud_save
  // parses.
  std::vector<VariantDict> late;
  bridge->cloud_data_loaded.connect([&](const VariantDict& d) { late.push_back(d); });
  page.callbacks[page.calls[2].second[0]]({"{\"game\":{\"updated_at\":7}}"});
  // Text that does not parse still fires the signal, with an empty record, so a listener waiting
  // for the late answer is not left hanging.
  page.callbacks[page.calls[2].second[0]]({"not json"});
  ASSERT_EQ(late.size(), 2u);
  EXPECT_EQ(late[0], (VariantDict{{"game", VariantDict{{"updated_at", 7}}}}));
  EXPECT_EQ(late[1], VariantDict{});

  bridge->game_ready();
  bridge->game_ready();
  EXPECT_EQ(page.count(YandexPlatformBridge::SCRIPT_GAME_READY), 1) << "gameReady at most once";
  // Unlike game_ready, gameplay_start has no memory: two calls in a row run the page script twice.
  bridge->gameplay_start();
  bridge->gameplay_start();
  bridge->gameplay_stop();
  EXPECT_EQ(page.count(YandexPlatformBridge::SCRIPT_GAMEPLAY_START), 2) << "not deduplicated";
  EXPECT_EQ(page.count(YandexPlatformBridge::SCRIPT_GAMEPLAY_STOP), 1);
  EXPECT_TRUE(warnings.empty());

  // The page keeps its callbacks after the bridge is gone; calling them reaches nothing.
  bridge.reset();
  // There is no expectation here; the check is that a callback copes with its bridge being
  // destroyed. The page is declared before the bridge, so the callbacks themselves still exist.
  for (auto& callback : page.callbacks) callback({"es"});
}

TEST_F(PlatformBridgeTest, PageWithoutTheObjectWarnsOnceAndRegistersNothing) {
  FakePage page;
  // Set before the bridge is chosen, because initialization already looks for the page object.
  page.has_page_object = false;
  page.language = std::nullopt;
  page.cloud = std::nullopt;
  std::unique_ptr<PlatformBridge> bridge = choose_platform_bridge(&page, true);
  EXPECT_TRUE(page.calls.empty());
  ASSERT_EQ(warnings.size(), 1u) << "the missing object";
  EXPECT_EQ(loaded_cloud(*bridge), VariantDict{});
  bridge->gameplay_start();
  bridge->save_cloud_data({{"game", VariantDict{{"updated_at", 5}}}});
  EXPECT_TRUE(page.evaluated.empty()) << "no page script can reach a missing object";
  // Still the one warning from initialization: loading, starting and saving afterwards stay quiet,
  // so a page without the object does not flood the log.
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PlatformBridgeTest, CloudAnswersThatAreNotAnObjectReadAsEmpty) {
  // The padding alone has the maximum length, so the JSON around it pushes the text over the
  // limit. The text is valid JSON with a game record, which leaves its size as the only ground for
  // refusing it.
  const std::string big = "{\"game\":{\"pad\":\"" + std::string(YandexPlatformBridge::MAX_CLOUD_TEXT_BYTES, 'x') + "\"}}";
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    VariantDict expected;
    // Text that is merely not an object reads as empty without a word; no answer at all and an
    // oversized one are reported once each.
    size_t warnings;
  };
  const Case cases[] = {
      {"object", std::string("{\"game\":{\"updated_at\":5}}"), VariantDict{{"game", VariantDict{{"updated_at", 5}}}}, 0},
      {"empty object", std::string("{}"), VariantDict{}, 0},
      {"array", std::string("[1,2]"), VariantDict{}, 0},
      {"not JSON", std::string("{\"game\":"), VariantDict{}, 0},
      {"empty text", std::string(""), VariantDict{}, 0},
      {"threw or not text", std::nullopt, VariantDict{}, 1},
      {"over 1 MiB", big, VariantDict{}, 1},
  };
  for (const Case& c : cases) {
    FakePage page;
    page.cloud = c.answer;
    YandexPlatformBridge bridge(&page, true);
    bridge.initialize();
    // Drops whatever initialization logged, so the count covers load_cloud_save alone.
    warnings.clear();
    EXPECT_EQ(loaded_cloud(bridge), c.expected) << c.name;
    EXPECT_EQ(warnings.size(), c.warnings) << c.name;
  }
}

// What the page receives: the script's one argument, decoded as JavaScript would.
std::optional<std::string> argument_of(const std::string& script) {
  const std::string before = YandexPlatformBridge::SCRIPT_SAVE_CLOUD_BEFORE;
  const std::string after = YandexPlatformBridge::SCRIPT_SAVE_CLOUD_AFTER;
  // The length check keeps prefix and suffix from overlapping in a short script; without it the
  // length passed to substr below could wrap around, as sizes are unsigned.
  if (script.rfind(before, 0) != 0 || script.size() < before.size() + after.size() ||
      script.compare(script.size() - after.size(), after.size(), after) != 0) {
    return std::nullopt;
  }
  // A JSON string literal means the same in JavaScript, so the JSON parser can decode the argument
  // as the page would.
  std::optional<Variant> literal = parse_json(script.substr(before.size(), script.size() - before.size() - after.size()));
  if (!literal || !literal->is_string()) return std::nullopt;
  return literal->as_string();
}

TEST_F(PlatformBridgeTest, CloudTextReachesThePageExactly) {
  // Gathers what could break out of a string literal or a script element: quotes, backslashes, a
  // closing tag, percent signs, control characters, the separators U+2028 and U+2029, and ordinary
  // non-ASCII text.
  const std::string tricky = "say \"hi\" \\ back\\slash </script><script>%s%d%n \n\t\x01 \xE2\x80\xA8 \xE2\x80\xA9 \xC3\xA7";
  VariantDict data{{"settings", VariantDict{{"language", tricky}, {"nan", std::nan("")},
                                            {"inf", std::numeric_limits<double>::infinity()}}},
                   {"game", VariantDict{{"updated_at", 1784030400.5}}}};
  FakePage page;
  YandexPlatformBridge bridge(&page, true);
  bridge.initialize();
  bridge.save_cloud_data(data);
  const std::string& script = page.evaluated.back();
  // None of these may appear unescaped: a newline ends a string literal, older JavaScript treats
  // the two separators as line ends too, and "</" can start the tag that closes a script element.
  for (const char* raw : {"\xE2\x80\xA8", "\xE2\x80\xA9", "</", "\n", "\x01"}) {
    EXPECT_EQ(script.find(raw), std::string::npos) << "raw " << raw << " in the page script";
  }
  std::optional<std::string> arg = argument_of(script);
  ASSERT_TRUE(arg);
  // The second of two decodings: argument_of undid the string literal, and this reads the JSON
  // document that was inside it.
  std::optional<Variant> back = parse_json(*arg);
  ASSERT_TRUE(back && back->is_dictionary()) << *arg;
  EXPECT_EQ(back->get("settings").get("language").as_string(), tricky);
  EXPECT_TRUE(back->get("settings").get("nan").is_nil()) << "non-finite numbers become null";
  EXPECT_TRUE(back->get("settings").get("inf").is_nil());
  EXPECT_EQ(back->get("game").get("updated_at"), Variant(1784030400.5));
}

// Expected values include the surrounding quotes. A slash is escaped only after "<", so "a/b<"
// keeps its first slash. Bad UTF-8 gives one U+FFFD per byte: two stray bytes give two, and the
// three bytes of an encoded surrogate give three.
TEST_F(PlatformBridgeTest, StringLiteralEscapes) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", "\"\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\x7f\x1f\r", "\"\\u007f\\u001f\\r\""},
      {"a/b</c", "\"a/b<\\/c\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
      {"\xD0\xAF\xF0\x9F\x8C\xB1", "\"\xD0\xAF\xF0\x9F\x8C\xB1\""},   // kept as UTF-8
      {"\xFF\xC3", "\"\\ufffd\\ufffd\""},                            // invalid and truncated bytes
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},                 // an encoded surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(to_json_string_literal(c.in), c.out) << c.in;
}

// pause() answers true only when it moves the state from running to paused, and resume() only when
// no cause is left. In the second run the focus returns while the platform still holds the pause,
// so the answer is false; the platform's own resume then answers true.
TEST(PauseStateTest, ResumesOnlyWhenEveryCauseHasCleared) {
  using C = PauseState::Cause;
  struct Step {
    bool pause;
    C cause;
    bool answer;  // pause: run the pause steps; resume: run the resume steps
    bool paused_after;
  };
  const std::vector<std::vector<Step>> runs = {
      // focus lost twice pauses once
      {{true, C::FOCUS, true, true}, {true, C::FOCUS, false, true}, {false, C::FOCUS, true, false}},
      // gaining focus under a platform pause does not resume
      {{true, C::PLATFORM, true, true}, {true, C::FOCUS, false, true}, {false, C::FOCUS, false, true},
       {false, C::PLATFORM, true, false}},
      // the platform resumes first, the focus is still away
      {{true, C::FOCUS, true, true}, {true, C::PLATFORM, false, true}, {false, C::PLATFORM, false, true},
       {false, C::FOCUS, true, false}},
      // a resume without a pause still runs the resume steps
      {{false, C::PLATFORM, true, false}},
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    // A fresh state for each run, so causes left over from one run cannot affect the next.
    PauseState state;
    for (size_t i = 0; i < runs[r].size(); ++i) {
      const Step& s = runs[r][i];
      EXPECT_EQ(s.pause ? state.pause(s.cause) : state.resume(s.cause), s.answer) << "run " << r << " step " << i;
      EXPECT_EQ(state.is_paused(), s.paused_after) << "run " << r << " step " << i;
    }
  }
}

}  // namespace
