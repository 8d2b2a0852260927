/*
 * Checks the engine's basic parts: JSON text and Variant values, the seeded random generator, the
 * text hash, the clock, the per-user folders, the folder lock and the file commit hook. The tests
 * share no objects and can run in any order. The data folder test does change process-wide state,
 * the XDG_DATA_HOME and HOME variables, and puts both back at its end. The tests that touch the
 * disk work in temporary folders of their own and delete them afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine_services.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/system_info.h"
#include "engine/core/rng.h"
#include "engine/core/text_hash.h"
#include "engine/core/variant.h"

using namespace sv;

TEST(Json, IntegersAndNumbersKeepTheirTypeOnARoundTrip) {
  // 3 and 3.0 are equal as numbers, so the writer must leave a mark in the text that tells the
  // parser which one was a float. The two type checks below would fail if 3.0 were written as a
  // bare 3.
  VariantDict d{{"i", 3}, {"f", 3.0}, {"s", "x"}, {"b", true}, {"a", VariantArray{1, 2.5, nullptr}}};
  std::string text = to_json(Variant(d));
  auto back = parse_json(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->get("i").is_int());
  EXPECT_TRUE(back->get("f").is_float());
  EXPECT_EQ(*back, Variant(d));
}

TEST(Json, RejectsMalformedAndTooDeepTextWithoutThrowing) {
  for (const char* bad : {"", "{", "[1,]", "{\"a\":}", "nul", "\"unterminated"}) {
    EXPECT_FALSE(parse_json(bad).has_value()) << bad;
  }
  // The brackets are never closed, so the text is malformed anyway. What matters is that a parser
  // descending one call per bracket must give up early instead of running out of stack on 100000
  // levels.
  std::string deep(100000, '[');
  EXPECT_FALSE(parse_json(deep).has_value());
}

TEST(Variant, ExactConversionsOnly) {
  EXPECT_EQ(Variant(4.0).as_int(-1), 4);
  // The argument is the fallback, returned when the value has no exact integer form. 4.0 converts
  // to 4, but 4.5 is not rounded and the text "4" is not parsed, so both give -1.
  EXPECT_EQ(Variant(4.5).as_int(-1), -1);
  EXPECT_EQ(Variant("4").as_int(-1), -1);
  EXPECT_DOUBLE_EQ(Variant(7).as_float(), 7.0);
  EXPECT_FALSE(Variant(1).as_bool(false));
}

TEST(Rng, SameSeedSameSequenceAndInclusiveRanges) {
  Rng a(42), b(42);
  std::set<int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    int64_t x = a.randi_range(0, 3);
    EXPECT_EQ(x, b.randi_range(0, 3));
    seen.insert(x);
    double f = a.randf();
    // The result is dropped on purpose: b must draw as often as a, or the two sequences drift
    // apart and the next comparison fails.
    b.randf();
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
  }
  EXPECT_EQ(seen, (std::set<int64_t>{0, 1, 2, 3}));
}

TEST(Rng, RangesWiderThanHalfTheIntegersStayInsideTheirEnds) {
  Rng rng(9);
  constexpr int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
  // Each of these spans is too wide for a signed 64-bit difference: hi - (-1) is already 2^63, one
  // more than the largest int64_t. The full range holds 2^64 values, a count that wraps to 0 even
  // in unsigned arithmetic. The last pair runs from -3 * 2^61 to 2^62 - 1, about 1.25 * 2^63, with
  // neither end at a limit.
  const std::pair<int64_t, int64_t> ranges[] = {{lo, hi}, {-1, hi}, {lo, 1}, {-(int64_t{3} << 61), hi / 2}};
  for (const auto& [from, to] : ranges) {
    for (int i = 0; i < 200; ++i) {
      int64_t x = rng.randi_range(from, to);
      EXPECT_GE(x, from);
      EXPECT_LE(x, to);
    }
  }
}

TEST(TextHash, IsStableFnv1a) {
  // FNV-1a starts from the offset basis 2166136261 and mixes in one byte at a time, so empty text
  // returns the basis unchanged.
  EXPECT_EQ(stable_text_hash(""), 2166136261u);
  EXPECT_EQ(stable_text_hash("a"), 0xe40c292cu);
  EXPECT_EQ(stable_text_hash("foobar"), 0xbf9cf968u);
}

TEST(Clock, ParsesOnlyRealDateTimes) {
  EXPECT_TRUE(parse_local_date_time("2026-07-14T12:00").has_value());
  // 2028 is a leap year, so 29 February exists here, while the same day in 2026 is refused below.
  // Seconds are optional: the line above leaves them out.
  EXPECT_TRUE(parse_local_date_time("2028-02-29T23:59:58").has_value());
  for (const char* bad : {"2026-13-40T00:00", "2026-02-29T10:00", "2026-07-14", "2026-07-14T24:00",
                          "2026-07-14T12:00x", "abc",
                          // Every field is its full count of digits: no signs, spaces or short fields.
                          "2026-+7-14T12:00", "2026- 7-14T12:00", "2026-07-14T 1:00", "2026-07-14T12:00:+5",
                          "2026-07-14T12:00:-0", "2026-07-14T12:00:5", "2026-07-14 12: 0"}) {
    EXPECT_FALSE(parse_local_date_time(bad).has_value()) << bad;
  }
}

TEST(Clock, FakeClockAdvancesWithGameTime) {
  FakeClock c(1000);
  // Each step is a sixtieth of a second, so the clock has to carry the fraction from call to call.
  // Cutting every step down to whole seconds would leave it at 1000.
  for (int i = 0; i < 60; ++i) c.advance(1.0 / 60.0);
  EXPECT_EQ(c.unix_time(), 1001);
}

TEST(AppFolders, PerUserFolderFallsBackToThePasswordDatabaseAndNeverToTheWorkingFolder) {
  struct Case {
    const char *xdg, *home, *password_home, *expected;
  } cases[] = {
      {"/x", "/h", "/p", "/x/myapp"},
      {"", "/h", "/p", "/h/.local/share/myapp"},
      {"rel", "/h", "/p", "/h/.local/share/myapp"},      // relative XDG_DATA_HOME: ignored
      {"", "", "/p", "/p/.local/share/myapp"},           // neither variable: the user's entry
      {"", "rel", "/p", "/p/.local/share/myapp"},        // a relative HOME counts as none
      {"", "", "", ""},                                  // no entry either: no folder at all
      {"", "", "rel", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(xdg_user_data_dir("myapp", c.xdg, c.home, c.password_home), c.expected)
        << c.xdg << " | " << c.home << " | " << c.password_home;
  EXPECT_FALSE(password_database_home().empty()) << "the test's user has an entry";
}

TEST(AppFolders, DataFolderComesFromTheConfigOrTheAppNameAndIsCreated) {
  namespace fs = std::filesystem;
  // The process id keeps two test runs on one machine from deleting each other's folder.
  const fs::path base = fs::temp_directory_path() / ("sv_app_folders_" + std::to_string(::getpid()));
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const char* old_home = std::getenv("HOME");
  // The texts are copied because setenv may invalidate what getenv returned. After this, the old
  // pointers serve only to tell whether each variable was set.
  const std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
  struct Case {
    const char* xdg;       // XDG_DATA_HOME ("" unset)
    const char* data_dir;  // AppConfig::data_dir, relative to base
    const char* expected;  // relative to base
  } cases[] = {
      {"/xdg", "", "xdg/myapp"},                  // the app's name under XDG_DATA_HOME
      {"", "", "home/.local/share/myapp"},        // no XDG: under HOME
      {"relative/xdg", "", "home/.local/share/myapp"},  // a relative XDG_DATA_HOME is ignored
      {"/xdg", "given/dir", "given/dir"},         // --data-dir wins
  };
  for (const Case& c : cases) {
    // Starting each case without the folder means the is_directory check below can pass only if
    // resolve_app_folders created it.
    fs::remove_all(base);
    // Joining a path that starts with a slash would replace base altogether, so the slash is
    // skipped: "/xdg" becomes base/xdg. A relative value is passed on as it stands, to be ignored
    // by the resolver.
    const std::string xdg = c.xdg[0] == '/' ? (base / (c.xdg + 1)).string() : std::string(c.xdg);
    if (xdg.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    setenv("HOME", (base / "home").c_str(), 1);
    AppConfig config;
    config.name = "myapp";
    config.resource_dir = "/res";
    if (c.data_dir[0] != '\0') config.data_dir = (base / c.data_dir).string();
    const AppConfig resolved = resolve_app_folders(config);
    EXPECT_EQ(resolved.data_dir, (base / c.expected).string()) << c.xdg << " " << c.data_dir;
    EXPECT_TRUE(fs::is_directory(resolved.data_dir)) << resolved.data_dir;
    EXPECT_EQ(resolved.resource_dir, "/res") << "a given resource folder is kept";
    EXPECT_EQ(resolved.title, "myapp") << "the title defaults to the name";
  }
  // EXPECT failures do not leave the test, so a failed case still gets here and later tests see
  // the original environment.
  if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  if (old_home) setenv("HOME", saved_home.c_str(), 1); else unsetenv("HOME");
  fs::remove_all(base);
}

namespace sv {
namespace {

// The data folder's lock: a second holder is told BUSY at once, and the folder is free again
// when the first lets go. A folder that cannot be opened has no lock to take.
TEST(FolderLock, OneHolderAtATime) {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/sv_folder_lock_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  {
    FolderLock first;
    EXPECT_EQ(first.acquire(dir), FolderLock::State::HELD);
    FolderLock second;
    std::string error;
    EXPECT_EQ(second.acquire(dir, &error), FolderLock::State::BUSY);
    EXPECT_FALSE(error.empty());
  }
  // The block above has ended, so the destructor of first has released the lock. Nothing else in
  // the test gives it up explicitly.
  FolderLock again;
  EXPECT_EQ(again.acquire(dir), FolderLock::State::HELD);
  FolderLock nowhere;
  EXPECT_EQ(nowhere.acquire(dir + "/missing"), FolderLock::State::UNAVAILABLE);
  std::filesystem::remove_all(dir);
}

// The services hand every finished file to the program's hook (the browser copies its data
// folder then); without one nothing happens.
TEST(EngineServicesFiles, CommitHookIsTheServicesOwn) {
  FakeClock clock(0);
  DetachedWindow window;
  EngineServices services(clock, window, AppConfig{});
  services.notify_file_committed("/nowhere");
  std::vector<std::string> told;
  services.set_file_commit_hook([&told](const std::string& path) { told.push_back(path); });
  services.notify_file_committed("/data/a.cfg");
  // Setting nullptr removes the hook, so of the three notifications only the middle one is
  // recorded. It also ends the lambda's use of told, which it holds by reference.
  services.set_file_commit_hook(nullptr);
  services.notify_file_committed("/data/b.cfg");
  EXPECT_EQ(told, std::vector<std::string>{"/data/a.cfg"});
}

}  // namespace
}  // namespace sv
