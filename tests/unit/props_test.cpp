/*
 * Checks how the room's props are drawn for a given day: calendar page, stickers, book, pen, cap
 * and smoke. A day's state goes into RoomProps, which sets visibility and textures on the sprites
 * bound to it, and the tests read the result back from those sprites. The calendar page is also
 * recoloured: green pixels take the colour of the month, and the finished pages are cached. The
 * remaining tests cover the smoke animation's timing and the short texts for state codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/resource_loader.h"
#include "game/calendar/year_state_schedule.h"
#include "game/props/calendar_palette_analyzer.h"
#include "game/calendar/prop_state_texts.h"
#include "game/props/room_props.h"

using namespace sv;

namespace {

using Analyzer = CalendarPaletteAnalyzer;

// The hue is a fraction of a full turn, from 0 to 1, not degrees; saturation and value are
// computed and dropped.
float hue_of(const Color& c) {
  float h = 0, s = 0, v = 0;
  c.to_hsv(h, s, v);
  return h;
}

// The props work on the addresses of these sprites, so a scene must stay where it was built and
// not be copied. Members are destroyed in reverse order, so the sprites outlive the props that
// point at them.
struct PropScene {
  Sprite calendar, s1, s2, s3, s4, book, pen, cap, smoke;
  RoomProps props;
  ResourceLoader loader{SILLVANE_SOURCE_DIR};
  PropScene() {
    props.bind({&calendar, {&s1, &s2, &s3, &s4}, &book, &pen, &cap, &smoke});
    props.load_textures(loader);
  }
  // Index 0 is sticker 1, matching the order in which the sprites were bound.
  std::array<bool, 4> stickers_shown() const {
    return {s1.is_visible(), s2.is_visible(), s3.is_visible(), s4.is_visible()};
  }
};

}  // namespace

// The cases sit close to each limit: a hue of 66 degrees is in and 170 is out, a saturation of
// 0.21 is in and 0.19 is out. A nearly black pixel and a fully transparent one are refused even
// when their hue is green.
TEST(CalendarPaletteAnalyzer, GreenTestAndTint) {
  struct Case {
    Color color;
    bool green;
  };
  const Case cases[] = {
      {Color::from_hsv(0.3f, 0.5f, 0.8f), true},
      {Color::from_hsv(66.0f / 360.0f, 0.5f, 0.8f), true},    // just inside the lower hue edge
      {Color::from_hsv(170.0f / 360.0f, 0.5f, 0.8f), false},  // upper hue edge is out
      {Color::from_hsv(0.3f, 0.19f, 0.8f), false},  // canopy-green for the trees, not for the page
      {Color::from_hsv(0.3f, 0.21f, 0.8f), true},
      {Color::from_hsv(0.3f, 0.5f, 0.09f), false},
      {Color::from_hsv(0.3f, 0.5f, 0.8f, 0.0f), false},
      {Color::from_hex("#54343E"), false},  // the day number
  };
  for (const Case& c : cases) EXPECT_EQ(Analyzer::is_calendar_green_pixel(c.color), c.green) << c.color.to_hex();

  const Color month = Color::from_hex("#D88949");
  // The tint takes hue and saturation from the month and keeps the pixel's own value and alpha, so
  // the shading of the paper and its soft edges survive.
  const Color tinted = Analyzer::tint_calendar_green(Color::from_hsv(0.3f, 0.5f, 0.6f, 0.5f), month);
  float h = 0, s = 0, v = 0, mh = 0, ms = 0, mv = 0;
  tinted.to_hsv(h, s, v);
  month.to_hsv(mh, ms, mv);
  EXPECT_NEAR(h, mh, 1e-4);
  EXPECT_NEAR(s, ms, 1e-4);
  EXPECT_NEAR(v, 0.6f, 1e-4);
  EXPECT_FLOAT_EQ(tinted.a, 0.5f);

  // A page whose only pixel of saturation 0.19 keeps its colour; the green one is recoloured.
  Image page(2, 1);
  page.set_pixel(0, 0, Color::from_hsv(0.3f, 0.19f, 0.8f));
  page.set_pixel(1, 0, Color::from_hsv(0.3f, 0.6f, 0.8f));
  int matched = 0;
  // matched is an output: the number of pixels that were recoloured.
  const Image out = Analyzer::recolor_page(page, month, matched);
  EXPECT_EQ(matched, 1);
  EXPECT_EQ(out.get_pixel_rgba8(0, 0), page.get_pixel_rgba8(0, 0));
  EXPECT_NE(out.get_pixel_rgba8(1, 0), page.get_pixel_rgba8(1, 0));
}

TEST(RoomProps, CalendarPageAndMonthColourOfTheDay) {
  PropScene scene;
  struct Case {
    int visual_day;
    const char* source;
    const char* colour;
  };
  // The page is the day modulo 30, plus 1, and the month is the day divided by 30. Day 359 gives
  // page 30 in the last month (index 11), and day 164 gives page 15 in month index 5.
  const Case cases[] = {{0, "calendar_01", "#BFD8F2"}, {359, "calendar_30", "#AFCBE6"}, {164, "calendar_15", "#9FD38C"}};
  for (const Case& c : cases) {
    scene.props.apply_calendar_for_day(c.visual_day);
    ASSERT_TRUE(scene.calendar.get_texture()) << c.visual_day;
    EXPECT_TRUE(scene.calendar.is_visible());
    // The recoloured texture still carries the path of its source picture; the comparison below
    // relies on that to load the original pixels.
    EXPECT_NE(scene.calendar.get_texture()->path().find(c.source), std::string::npos);
    EXPECT_EQ(calendar_file_name_for_day(c.visual_day), std::string(c.source) + ".png");
    // Every pixel that was paper green now has the month's hue; the day number is untouched.
    const Image& source = scene.loader.load_texture(scene.calendar.get_texture()->path())->image();
    const Image& shown = scene.calendar.get_texture()->image();
    int recoloured = 0;
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 160; ++x) {
        const Color before = source.get_pixel(x, y);
        // The original pixel decides which rule applies, since the recoloured one may no longer
        // count as green.
        if (Analyzer::is_calendar_green_pixel(before)) {
          ++recoloured;
          EXPECT_NEAR(hue_of(shown.get_pixel(x, y)), hue_of(Color::from_hex(c.colour)), 0.02f);
        } else {
          EXPECT_EQ(shown.get_pixel_rgba8(x, y), source.get_pixel_rgba8(x, y));
        }
      }
    }
    // Without this the loop could pass on a page where no pixel counted as green.
    EXPECT_GT(recoloured, 100);
  }
  // A page is recoloured once per month and served from the cache after that.
  const TextureRef first = scene.calendar.get_texture();
  // Day 164 was the last case, so its page must come back as the very same texture. The cache
  // still holds three entries, one for each of the distinct days above.
  scene.props.apply_calendar_for_day(164);
  EXPECT_EQ(scene.calendar.get_texture(), first);
  EXPECT_EQ(scene.props.calendar_cache_size(), 3u);
}

// Over a whole year of one seed the props show exactly what the schedule gives.
TEST(RoomProps, AYearOfPropsFollowsTheSchedule) {
  PropScene scene;
  YearStateSchedule schedule;
  // A fixed seed gives the same year on each run, so a failing day can be reproduced from the
  // number in its message.
  schedule.generate(424242);
  for (int v = 0; v < 360; ++v) {
    const DayState day = schedule.get_day_state(v);
    // Each day is checked twice: on the sprites, after apply_day, and on the plain description
    // that prop_layers_for_day returns for the same input.
    scene.props.apply_day(day, v);
    const PropLayers layers = prop_layers_for_day(day, v);
    std::array<bool, 4> expected{};
    // Sticker ids start at 1, array slots at 0.
    for (int id : day.stickers) expected[static_cast<std::size_t>(id - 1)] = true;
    EXPECT_EQ(layers.stickers, expected) << v;
    EXPECT_EQ(scene.stickers_shown(), expected) << v;
    EXPECT_EQ(layers.calendar_page, v % 30 + 1);
    EXPECT_EQ(layers.month_index, v / 30);

    EXPECT_EQ(scene.book.is_visible(), day.book_state != YearStateSchedule::BOOK_NONE) << v;
    // The texture is looked at only when the book is shown; a hidden sprite's texture is left
    // unchecked.
    if (day.book_state != YearStateSchedule::BOOK_NONE) {
      // Neither name contains the other, so the substring search cannot take an open book for a
      // closed one.
      const char* file = day.book_state == YearStateSchedule::BOOK_OPEN ? "green_book_open.png" : "green_book.png";
      EXPECT_NE(scene.book.get_texture()->path().find(file), std::string::npos) << v;
    }
    EXPECT_EQ(scene.pen.is_visible(), day.pen_state != YearStateSchedule::PEN_NONE) << v;
    if (day.pen_state != YearStateSchedule::PEN_NONE) {
      EXPECT_NE(scene.pen.get_texture()->path().find(std::string(pen_state_to_string(day.pen_state)) + ".png"),
                std::string::npos);
    }
    EXPECT_EQ(scene.cap.is_visible(), day.cap_state != YearStateSchedule::CAP_NONE) << v;
    if (day.cap_state != YearStateSchedule::CAP_NONE) {
      // The leading slash and the extension pin down the whole file name, so "cap" matches only
      // cap.png and not the end of a longer name.
      EXPECT_NE(scene.cap.get_texture()->path().find(std::string("/") + cap_state_to_string(day.cap_state) + ".png"),
                std::string::npos);
    }
    EXPECT_EQ(scene.smoke.is_visible(), day.cap_state == YearStateSchedule::CAP_02) << v;
    EXPECT_EQ(layers.smoke, day.cap_state == YearStateSchedule::CAP_02);
  }
}

TEST(RoomProps, SmokeCyclesAtThreeFramesASecond) {
  PropScene scene;
  DayState day;
  day.cap_state = YearStateSchedule::CAP_02;
  scene.props.apply_day(day, 40);
  ASSERT_TRUE(scene.props.is_smoke_enabled());
  ASSERT_EQ(scene.props.pictures().smoke_frames.size(), 6u);
  EXPECT_EQ(scene.smoke.get_texture(), scene.props.pictures().smoke_frames[0]);
  // Frames of 1/60 s: a new picture every 20 frames, all six in two seconds, then round again.
  for (int frame = 1; frame <= 130; ++frame) {
    // Twenty steps of 1/60 s make one picture's third of a second. The picture has to change on
    // exactly the 20th step, so rounding in the summed time must not delay it by a frame.
    scene.props.update(1.0 / 60.0);
    // Frame 19 gives 0, frame 20 gives 1, frame 119 gives 5, and frame 120 wraps back to 0.
    const int expected = (frame / 20) % 6;
    ASSERT_EQ(scene.props.smoke_frame_index(), expected) << frame;
    EXPECT_EQ(scene.smoke.get_texture(), scene.props.pictures().smoke_frames[static_cast<std::size_t>(expected)]);
  }
  // Another cap switches it off and back to the first frame.
  for (int cap : {YearStateSchedule::CAP_01, YearStateSchedule::CAP_NONE}) {
    day.cap_state = cap;
    scene.props.apply_day(day, 41);
    EXPECT_FALSE(scene.props.is_smoke_enabled());
    EXPECT_FALSE(scene.smoke.is_visible());
    EXPECT_EQ(scene.props.smoke_frame_index(), 0);
  }
}

// Codes outside the known range must still give a text: the long forms say "unknown" and the short
// ones "?", while the tree wind strength answers "NONE".
TEST(PropStateTexts, TextsOfEveryState) {
  EXPECT_EQ(sticker_ids_to_string({}), "none");
  EXPECT_EQ(sticker_ids_to_string({1, 3, 4}), "1,3,4");
  struct Case {
    // The functions share one signature, so a single table can hold a different function in each
    // row.
    const char* (*text)(int);
    int code;
    const char* expected;
  };
  const Case cases[] = {
      {wind_direction_to_string, 0, "LEFT_TO_RIGHT"}, {wind_direction_to_string, 1, "RIGHT_TO_LEFT"},
      {short_wind_direction, 0, "L>R"},               {short_wind_direction, 1, "R<L"},
      {tree_wind_strength_to_string, 2, "MEDIUM"},    {tree_wind_strength_to_string, 9, "NONE"},
      {green_book_state_to_string, 1, "closed"},      {green_book_state_to_string, 3, "unknown"},
      {short_green_book_state, 2, "O"},               {short_green_book_state, -1, "?"},
      {pen_state_to_string, 4, "pen_04"},             {pen_state_to_string, 5, "unknown"},
      {short_pen_state, 0, "-"},                      {short_pen_state, 7, "?"},
      {cap_state_to_string, 1, "cap"},                {cap_state_to_string, 2, "cap_02"},
      {short_cap_state, 2, "2"},                      {short_cap_state, 3, "?"},
  };
  // Compares the characters; the returned pointers need not be equal.
  for (const Case& c : cases) EXPECT_STREQ(c.text(c.code), c.expected) << c.expected;
}
