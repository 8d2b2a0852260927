/*
 * Checks the cat and the bird that visit the window: which days they appear, how their frames
 * advance and how the cat keeps the bird away. A shared scene binds blank cat frames and two
 * painted bird pictures to real sprites, so no image files are needed. A day is applied first to
 * make the rolls, then weather and time of day decide whether the bird shows, and update calls
 * move the animations on by given seconds. Tests that need a cat or bird day search the year for
 * one instead of relying on a fixed date.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "engine/render/image.h"
#include "game/visitors/window_visitors.h"

using namespace sv;

namespace {

// Turns a day counted from 0 into a date text, in a year of 365 days without a leap day. Day 31
// uses up January and gives 2026-02-01. The day must lie within 0 to 364, since the month loop has
// no other end.
std::string date_key(int year, int day_of_year) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  while (day_of_year >= kDays[month]) day_of_year -= kDays[month++];
  // Large enough for any three ints: 11 characters each, two dashes and the closing zero make 36.
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month + 1, day_of_year + 1);
  return text;
}

// Paints one solid block as the bird and leaves the rest of the picture transparent, so the crop
// found by the loader can be worked out from the block alone.
Image bird_picture(int width, int height, Rect2i body, uint32_t rgba) {
  Image image(width, height);
  for (int y = body.y; y < body.end_y(); ++y) {
    for (int x = body.x; x < body.end_x(); ++x) image.set_pixel_rgba8(x, y, rgba);
  }
  return image;
}

// A complete set of visitors ready for use. The visitors keep the addresses of the nodes, so they
// are declared last and destroyed first, and a Scene should not be copied or moved.
struct Scene {
  CanvasItem bird_node{"Bird"};
  Sprite bird_sprite{"BirdSprite"};
  CatController cat{"Cat"};
  Sprite cat_sprite{"CatSprite"};
  WindowVisitors visitors;

  Scene() {
    std::vector<TextureRef> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(Texture::create_from_image(Image(160, 90)));
    cat.configure_with_frames(&cat_sprite, frames);
    visitors.bind(&cat);
    visitors.bird().bind(&bird_node, &bird_sprite);
    EXPECT_TRUE(visitors.bird().load_from_images(
        {bird_picture(160, 90, {68, 52, 9, 7}, 0xff3050a0u), bird_picture(160, 90, {69, 51, 9, 8}, 0xff3050a0u)},
        {"bird_01.png", "bird_02.png"}));
  }
};

}  // namespace

TEST(CatController, RollRepeatsAndStaysInRange) {
  std::set<int> offsets;
  for (int day = 0; day < 365; ++day) {
    const std::string key = date_key(2026, day);
    const CatDayRoll roll = CatController::roll_for_date(key);
    EXPECT_EQ(roll.visible, CatController::roll_for_date(key).visible);
    EXPECT_EQ(roll.x_offset, CatController::roll_for_date(key).x_offset);
    EXPECT_GE(roll.x_offset, -CatController::CAT_MAX_LEFT_OFFSET);
    EXPECT_LE(roll.x_offset, 0);
    offsets.insert(roll.x_offset);
  }
  // The offsets run from the leftmost one up to and including 0, hence the + 1, and one year has
  // to produce each of them at least once.
  EXPECT_EQ(offsets.size(), static_cast<std::size_t>(CatController::CAT_MAX_LEFT_OFFSET + 1));
}

TEST(CatController, OneCycleIsAHoldThenSixFramesOfASixthOfASecond) {
  Scene s;
  s.cat.show_cat(-4);
  EXPECT_EQ(s.cat.get_position(), Vec2(-4, 0));
  EXPECT_TRUE(s.cat.is_cat_visible());
  s.cat.show_cat(7);  // an offset above 0 counts as 0
  EXPECT_EQ(s.cat.get_x_offset(), 0);

  const int expected[] = {2, 3, 4, 3, 2, 1};
  // The hold lasts 5 s: at 4.99 the cat is still on frame 1, and the next 0.02 takes it to 5.01
  // and frame 2. From there each sixth of a second is one frame, up to 4 and back.
  s.cat.update(4.99);
  EXPECT_EQ(s.cat.get_current_frame_number(), 1);
  EXPECT_STREQ(s.cat.get_phase_name(), "HOLD");
  s.cat.update(0.02);
  for (int frame : expected) {
    EXPECT_EQ(s.cat.get_current_frame_number(), frame);
    s.cat.update(1.0 / 6.0);
  }
  EXPECT_STREQ(s.cat.get_phase_name(), "HOLD");
  EXPECT_EQ(s.cat.get_current_frame_number(), 1);
}

TEST(WindowBird, ShowsOnClearMorningsDaysAndSunsetsOnly) {
  struct Case {
    int weather, phase;
    bool allowed;
  };
  const Case cases[] = {
      {0, WindowBird::PHASE_MORNING, true}, {0, WindowBird::PHASE_DAY, true},
      {0, WindowBird::PHASE_SUNSET, true},  {0, WindowBird::PHASE_EVENING, false},
      {0, WindowBird::PHASE_NIGHT, false},  {1, WindowBird::PHASE_DAY, false},
      {2, WindowBird::PHASE_MORNING, false},
  };
  Scene s;
  // Stays at -1 if no day brings a bird, which the assertion after the search catches.
  int bird_day = -1;
  for (int d = 0; d < 360 && bird_day < 0; ++d) {
    s.visitors.bird().apply_day(77, d);
    if (s.visitors.bird().should_appear_today()) bird_day = d;
  }
  ASSERT_GE(bird_day, 0);
  for (const Case& c : cases) {
    // Only weather and phase change here; the day's roll stays, so each result depends on the case
    // alone.
    s.visitors.refresh(c.weather, c.phase);
    EXPECT_EQ(s.visitors.bird().is_shown(), c.allowed) << c.weather << "/" << c.phase;
    EXPECT_EQ(s.bird_node.is_visible(), c.allowed);
  }
}

TEST(WindowBird, CropStaysInsideEachPictureAndMirrorsInPlace) {
  WindowBird bird;
  Sprite sprite;
  CanvasItem node;
  bird.bind(&node, &sprite);
  // A badly exported second picture, smaller than the canvas: the common box reaches past it.
  const Image big = bird_picture(160, 90, {100, 60, 12, 6}, 0xff0000ffu);
  const Image small = bird_picture(104, 62, {98, 58, 6, 4}, 0xff00ff00u);
  ASSERT_TRUE(bird.load_from_images({big, small}, {"bird_01.png", "bird_02.png"}));
  EXPECT_EQ(bird.alpha_rect(), Rect2i(98, 58, 14, 8));
  // The common box spans (98, 58) to (112, 66). The second picture ends at (104, 62), so it fills
  // just the first 6 by 4 pixels of its crop and the remainder has to read as transparent.
  const Image& second = bird.picture(1)->image();
  ASSERT_EQ(second.size(), Vec2i(14, 8));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 14; ++x) {
      const bool body = x < 6 && y < 4;
      EXPECT_EQ(second.get_pixel_rgba8(x, y), body ? 0xff00ff00u : 0u) << x << "," << y;
    }
  }
  // Neither picture readable with an opaque pixel: no bird.
  EXPECT_FALSE(bird.load_from_images({Image(160, 90), Image(160, 90)}, {"a", "b"}));
  // A failed load also drops the pictures from the successful one before it.
  EXPECT_FALSE(bird.has_pictures());
  // One good picture is not enough; an unreadable partner rejects the pair.
  EXPECT_FALSE(bird.load_from_images({big, Image()}, {"a", "b"}));
}

TEST(WindowBird, DayRollFlickAndSeedOverflow) {
  Scene s;
  WindowBird& bird = s.visitors.bird();
  bird.set_conditions(0, WindowBird::PHASE_DAY, false);
  // Year seeds near the top of 31 bits: (d + 1) x 104729 added to them leaves int32.
  EXPECT_EQ(WindowBird::day_seed(0x7FFFFFFF, 359), 2147483647LL + 360LL * 104729LL);
  // A seed of -1 gives the same as 2147483647. Adding 104729 makes 2147588376, which no longer
  // fits 32 signed bits.
  EXPECT_EQ(WindowBird::day_seed(-1, 0), 2147483647LL + 104729LL);
  bool seen_mirrored = false;
  for (int d = 0; d < 360; ++d) {
    bird.apply_day(0x7FFFFFF0, d);
    EXPECT_TRUE(bird.x_offset() == 0 || (bird.x_offset() >= 10 && bird.x_offset() <= 15));
    EXPECT_GE(bird.idle_timer(), 5.0);
    EXPECT_LE(bird.idle_timer(), 10.0);
    if (!bird.should_appear_today() || !bird.is_flipped()) continue;
    seen_mirrored = true;
    EXPECT_EQ(s.bird_sprite.get_texture(), bird.picture(0));
    // Works on a copy, so the texture stays as it is. The images can differ because the block
    // covers 9 of the box's 10 columns; a picture symmetrical from side to side would equal its
    // own mirror image.
    Image unmirrored = s.bird_sprite.get_texture()->image();
    unmirrored.flip_x();
    EXPECT_NE(unmirrored, s.bird_sprite.get_texture()->image());
    // The common box of the two pictures starts at (68, 51); the node stands 10 px left of that
    // and 1 px below, plus the day's offset.
    EXPECT_EQ(s.bird_node.get_position(), Vec2(58.0f + bird.x_offset(), 52.0f));
  }
  EXPECT_TRUE(seen_mirrored);

  // One flick: frame 0 until the idle delay runs out, frame 1 for 1/6 s, then frame 0 again.
  for (int d = 0; !bird.should_appear_today(); ++d) bird.apply_day(5, d);
  ASSERT_TRUE(bird.is_shown());
  // Read before the updates, because the delay differs from day to day and the test has to stop
  // just short of it.
  const double delay = bird.idle_timer();
  bird.update(delay - 0.01);
  EXPECT_FALSE(bird.is_animation_active());
  bird.update(0.02);
  EXPECT_TRUE(bird.is_animation_active());
  bird.update(1.0 / 6.0);
  EXPECT_EQ(bird.current_frame(), 1);
  EXPECT_EQ(s.bird_sprite.get_texture(), bird.picture(1));
  bird.update(1.0 / 6.0);
  EXPECT_EQ(bird.current_frame(), 0);
  EXPECT_FALSE(bird.is_animation_active());
}

TEST(WindowVisitors, CatDayHasNoBirdAndKeepsItsAnimation) {
  Scene s;
  std::string cat_key;
  for (int day = 0; day < 365 && cat_key.empty(); ++day) {
    if (CatController::roll_for_date(date_key(2026, day)).visible) cat_key = date_key(2026, day);
  }
  ASSERT_FALSE(cat_key.empty());
  // Even a bird forced on has to give way on a cat day.
  s.visitors.bird().set_developer_mode(WindowBird::MODE_FORCED_ON);
  s.visitors.apply_for_date(cat_key, 10, 1, 2, WindowBird::PHASE_NIGHT);  // a stormy night
  EXPECT_TRUE(s.visitors.is_cat_visible());
  EXPECT_FALSE(s.visitors.bird().is_shown());
  EXPECT_EQ(s.cat.get_x_offset(), s.visitors.cat_day_roll().x_offset);

  // Past the 5 s hold, so the cat is no longer on frame 1 and a restarted animation would be
  // noticed below.
  s.cat.update(5.1);
  const int frame = s.cat.get_current_frame_number();
  s.visitors.apply_for_date(cat_key, 10, 1, 0, WindowBird::PHASE_DAY);  // the same date again
  EXPECT_EQ(s.cat.get_current_frame_number(), frame);
  s.visitors.refresh(0, WindowBird::PHASE_DAY);
  EXPECT_FALSE(s.visitors.bird().is_shown());
}

// Day counts over one year for three seeds (printed for the record).
TEST(WindowVisitors, VisitorDaysOverAYear) {
  const int64_t seeds[] = {1, 2026, 987654321};
  for (int i = 0; i < 3; ++i) {
    const int64_t seed = seeds[i];
    Scene s;
    int cat_days = 0, bird_days = 0;
    for (int day = 0; day < 360; ++day) {
      // The cat's roll takes only the date, so the year changes along with the seed; otherwise all
      // three runs would count the same cat days.
      s.visitors.apply_for_date(date_key(2026 + i, day), day, seed, 0, WindowBird::PHASE_DAY);
      if (s.visitors.is_cat_visible()) {
        ++cat_days;
        EXPECT_FALSE(s.visitors.bird().is_shown());
      } else if (s.visitors.bird().is_shown()) {
        ++bird_days;
      }
    }
    std::printf("seed %lld: cat %d days, bird %d days of 360\n", static_cast<long long>(seed), cat_days, bird_days);
    // Wide bounds around the expected share: 36 to 108 is 10 to 30 percent of the 360 days.
    EXPECT_GT(cat_days, 36);
    EXPECT_LT(cat_days, 108);
    EXPECT_GT(bird_days, 60);
    EXPECT_LT(bird_days, 150);
  }
}
