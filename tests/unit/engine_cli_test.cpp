/*
 * Drives the command-line and input-script parsers with literal input and checks the objects they
 * return. Both report in the same way: an ok flag, an error text, and the parsed options or
 * events. Where parsing should succeed the fields are compared one by one; where it should fail
 * the error text is checked as well. The bool passed to the command-line functions selects
 * developer-build behaviour, which adds the --set flags and the F10 key in the help.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/input_script.h"

using namespace sv;

namespace {
using Args = std::vector<std::string>;
}

TEST(CommandLine, AcceptsEveryOptionInBothSpellings) {
  // A value may be the next argument or follow an equals sign, as in --scale=2. The --frames 3
  // also gives the headless run its end, without which --headless is refused.
  auto r = parse_command_line({"--headless", "--frames", "3", "--now", "2026-03-04T05:06", "--data-dir", "/tmp/d",
                               "--screenshot", "s.png", "--scale=2", "--no-splash", "--input-script", "in.txt"},
                              false);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 3);
  // An option that was not given stays unset, so a caller can tell "no limit" from a limit.
  EXPECT_FALSE(o.seconds);
  ASSERT_TRUE(o.now);
  EXPECT_EQ(o.now->year, 2026);
  EXPECT_EQ(o.now->minute, 6);
  EXPECT_EQ(o.data_dir, "/tmp/d");
  EXPECT_EQ(o.screenshot_path, "s.png");
  EXPECT_EQ(o.scale, 2);
  EXPECT_TRUE(o.no_splash);
  EXPECT_EQ(o.input_script_path, "in.txt");

  auto s = parse_command_line({"--seconds=1.5", "--now", "2026-12-31T23:59:58"}, false);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_DOUBLE_EQ(*s.options.seconds, 1.5);
  EXPECT_EQ(s.options.now->second, 58);
  // Since --scale 0 is refused on the command line, a 0 here can only mean that no scale was
  // given.
  EXPECT_EQ(s.options.scale, 0) << "0 = the default for the platform";
  EXPECT_TRUE(parse_command_line({"--help"}, false).options.help);
  EXPECT_TRUE(parse_command_line({"--version"}, false).options.version);
  EXPECT_TRUE(parse_command_line({}, false).ok);
}

TEST(CommandLine, HelpNamesTheKeysAndTheSaveFileVersionTheProjects) {
  const std::string help = command_line_help(false, "/home/u/.local/share/sillvane");
  for (const char* text : {"F11", "Escape, M", "Tab", "Enter", "--version", "/home/u/.local/share/sillvane/sillvane_save.cfg"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  // The search is for the bare text, so any mention of F10 in the release help would fail this.
  EXPECT_EQ(help.find("F10"), std::string::npos) << "the developer panel's key only in developer builds";
  EXPECT_NE(command_line_help(true, "/d").find("F10"), std::string::npos);
  EXPECT_NE(command_line_help(false, "").find("--data-dir"), std::string::npos) << "no folder: says how to give one";
  EXPECT_EQ(command_line_version(), std::string("sillvane ") + SILLVANE_VERSION + "\n");
}

TEST(CommandLine, RejectsUnknownOptionsAndMalformedValues) {
  // Each entry is one whole argument list. Month 13 and 30 February have the shape of a date but
  // name no day, --frames and --seconds are each valid alone but clash together, and --now sets a
  // time without giving a headless run an end.
  const Args bad[] = {
      {"--now", "2026-13-40"},  {"--now", "2026-02-30T10:00"}, {"--now", "tomorrow"}, {"--now"},
      {"--frames", "abc"},      {"--frames", "0"},             {"--frames", "3.5"},  {"--frames", "-2"},
      {"--frames", ""},         {"--scale", "0"},              {"--scale", "65"},    {"--scale", "2x"},
      {"--seconds", "-1"},      {"--seconds", "0"},            {"--seconds", "nan"}, {"--seconds", "inf"},
      {"--seconds"},            {"--frames", "2", "--seconds", "1"},                 {"--bogus"},
      {"headless"},             {"--headless=yes"},            {"--data-dir", ""},   {"--screenshot"},
      {"--set", "debug_mode=true"},  // release builds know no --set
      {"--frames", " 3"},       {"--scale", "\t2"},           {"--seconds", " 1"},  // the whole text is the number
      {"--headless"},           {"--headless", "--now", "2026-07-14T12:00"},  // headless with no end
      {"--version=1"},
  };
  for (const Args& args : bad) {
    auto r = parse_command_line(args, false);
    // Several entries start with the same option, so the whole list is printed to show which one
    // failed.
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_FALSE(r.ok) << joined;
    EXPECT_FALSE(r.error.empty()) << joined;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
  }
}

TEST(CommandLine, DeveloperFlagsParseJsonLiteralsAndKeepBareWordsAsText) {
  // A value that is valid JSON is read as JSON, so 12 becomes a number and the quoted text loses
  // its quotes; sprout is not JSON and stays text. In --set=day=12 the first equals sign ends the
  // option and the next one ends the flag's name.
  auto r = parse_command_line({"--set", "debug_mode=true", "--set=day=12", "--set", "speed=1.5", "--set",
                               "name=sprout", "--set", "quoted=\"x y\"", "--set", "list=[1,2]", "--set", "empty="},
                              true);
  ASSERT_TRUE(r.ok) << r.error;
  const auto& f = r.options.developer_flags;
  EXPECT_EQ(f.at("debug_mode"), Variant(true));
  EXPECT_EQ(f.at("day"), Variant(12));
  EXPECT_EQ(f.at("speed"), Variant(1.5));
  EXPECT_EQ(f.at("name"), Variant("sprout"));
  EXPECT_EQ(f.at("quoted"), Variant("x y"));
  EXPECT_EQ(f.at("list"), Variant(VariantArray{1, 2}));
  EXPECT_EQ(f.at("empty"), Variant(""));
  // Refused in turn: no equals sign, no name before it, a space in the name, and no argument after
  // --set.
  for (const Args& bad : {Args{"--set", "novalue"}, Args{"--set", "=3"}, Args{"--set", "a b=1"}, Args{"--set"}})
    EXPECT_FALSE(parse_command_line(bad, true).ok) << bad.back();
  EXPECT_NE(command_line_usage(true).find("--set"), std::string::npos);
  EXPECT_EQ(command_line_usage(false).find("--set"), std::string::npos);
}

TEST(InputScript, ParsesEventsSkipsCommentsAndSortsByTime) {
  auto r = parse_input_script(
      "# a comment\n"
      "\n"
      "\f\v \n"
      "1.5 click 80 45   # trailing comment\n"
      "0.5 key F11\n"
      "  2 click_node UIOverlay/TopRightControls/MenuButton\n"
      "2 key escape\n"
      "3 screenshot /tmp/shot.png\n"
      "4 quit\n");
  ASSERT_TRUE(r.ok) << r.error;
  // Nine lines give six events: the comment, the empty line and the line of bare white space yield
  // none.
  ASSERT_EQ(r.events.size(), 6u);
  EXPECT_EQ(r.events[0].kind, InputScriptEvent::Kind::KEY);
  EXPECT_EQ(r.events[0].key, Key::F11);
  EXPECT_EQ(r.events[0].line, 5);
  EXPECT_EQ(r.events[1].kind, InputScriptEvent::Kind::CLICK);
  EXPECT_FLOAT_EQ(r.events[1].x, 80.0f);
  EXPECT_EQ(r.events[2].text, "UIOverlay/TopRightControls/MenuButton");
  EXPECT_EQ(r.events[3].key, Key::ESCAPE) << "equal times keep file order";
  EXPECT_EQ(r.events[4].text, "/tmp/shot.png");
  EXPECT_EQ(r.events[5].kind, InputScriptEvent::Kind::QUIT);
}

TEST(InputScript, WheelStepsAndUiDumps) {
  auto r = parse_input_script("1 wheel up 10 20\n2 wheel down 30.5 40\n3 dump_ui /tmp/ui.json\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0].kind, InputScriptEvent::Kind::WHEEL);
  EXPECT_TRUE(r.events[0].wheel_up);
  EXPECT_FALSE(r.events[1].wheel_up);
  EXPECT_FLOAT_EQ(r.events[1].x, 30.5f);
  EXPECT_FLOAT_EQ(r.events[1].y, 40.0f);
  EXPECT_EQ(r.events[2].kind, InputScriptEvent::Kind::DUMP_UI);
  EXPECT_EQ(r.events[2].text, "/tmp/ui.json");
}

TEST(InputScript, BadLinesNameTheirLineNumber) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"1 key F11\nsoon key F11\n", "line 2:"},  {"1 key NotAKey\n", "line 1:"},
      {"1 click 10\n", "line 1:"},                {"# c\n\n1 click x 3\n", "line 3:"},
      {"1 jump\n", "line 1:"},                    {"-1 quit\n", "line 1:"},
      {"1\n", "line 1:"},                         {"1 click_node\n", "line 1:"},
      {"1 screenshot a b\n", "line 1:"},          {"1 quit now\n", "line 1:"},
      {"1 key F1 F2\n", "line 1:"},              {"1 wheel sideways 3 4\n", "line 1:"},
      {"1 wheel down 3\n", "line 1:"},            {"1 dump_ui\n", "line 1:"},
  };
  for (const Case& c : cases) {
    auto r = parse_input_script(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_NE(r.error.find(c.line), std::string::npos) << c.text << " → " << r.error;
    EXPECT_TRUE(r.events.empty());
  }
}

TEST(InputScript, KeyNamesRoundTrip) {
  for (Key k : {Key::A, Key::Z, Key::NUM_0, Key::F1, Key::F12, Key::ESCAPE, Key::BACK, Key::ENTER, Key::SPACE,
                Key::LEFT, Key::PAGE_UP, Key::PAGE_DOWN, Key::HOME, Key::END})
    EXPECT_EQ(key_from_name(key_name(k)), k) << key_name(k);
  // Names are read without regard to case, so scripts may write them in lower case; a name outside
  // the known keys gives UNKNOWN.
  EXPECT_EQ(key_from_name("page_down"), Key::PAGE_DOWN);
  EXPECT_EQ(key_from_name("f10"), Key::F10);
  EXPECT_EQ(key_from_name("F13"), Key::UNKNOWN);
}
