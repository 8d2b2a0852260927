// The room on a hosting page (a fake one, on the desktop build): the cloud save merged before the
// models are read, one cloud copy per write of the file, the two pause causes, readiness once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/json.h"
#include "engine/scene/node.h"
#include "game/audio/audio_module.h"
#include "game/platform/platform_module.h"
#include "game/platform/yandex_platform_bridge.h"
#include "support/fake_page.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using test::FakePage;
using test::RoomHarness;

// The record of the last cloud copy the page was sent.
VariantDict last_cloud_copy(const FakePage& page) {
  // A save push is one script: a fixed opening, the record, a fixed ending. Both fixed parts are
  // needed, one to recognise the script and both to cut the record out of it.
  const std::string before = YandexPlatformBridge::SCRIPT_SAVE_CLOUD_BEFORE;
  const std::string after = YandexPlatformBridge::SCRIPT_SAVE_CLOUD_AFTER;
  // Walks from the newest script to the oldest, so the first match is the latest push, whatever
  // other scripts were run after it.
  for (auto it = page.evaluated.rbegin(); it != page.evaluated.rend(); ++it) {
    if (it->rfind(before, 0) != 0) continue;
    // What is left between the two fixed parts is a JSON string literal whose content is itself
    // JSON. The first parse undoes the quoting, the second, below, reads the record. A failure in
    // either gives an empty dictionary, which makes the callers' comparisons fail instead of
    // crashing.
    const std::optional<Variant> text = parse_json(it->substr(before.size(), it->size() - before.size() - after.size()));
    if (!text || !text->is_string()) return {};
    const std::optional<Variant> record = parse_json(text->as_string());
    return record && record->is_dictionary() ? *record->dictionary() : VariantDict{};
  }
  return {};
}

// Gives -1 when the record has no "stats" section, so a push that was missing or unreadable can't
// pass for a count of 0.
int64_t stat(const VariantDict& cloud, const char* key) {
  auto stats = cloud.find("stats");
  if (stats == cloud.end()) return -1;
  return stats->second.get(key).as_int();
}

TEST(RoomPlatform, NewerCloudSaveReplacesTheFileBeforeThePlantLoads) {
  struct Case {
    const char* name;
    int64_t cloud_age_seconds;  // relative to the file on disk
    bool replaces;
  };
  // The comparison is strict: a cloud save 60 seconds newer wins, while one with the same
  // timestamp loses to the file.
  const Case cases[] = {{"newer", 60, true}, {"older", -60, false}, {"same second", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomHarness h;
    // A first run without a page only makes a save file to start from.
    h.start();
    h.close();
    // Another device watered a plant planted on another day, and saved.
    VariantDict cloud = h.read_save().to_cloud_dictionary();
    // The offset is counted from the timestamp in the file, not from the clock, so 60, -60 and 0
    // fall exactly after, before and on it.
    const int64_t file_updated_at = h.read_save().get_updated_at();
    cloud["game"].dictionary()->insert_or_assign("updated_at", file_updated_at + c.cloud_age_seconds);
    cloud["plant"].dictionary()->insert_or_assign("planted_date", std::string("2026-07-01"));
    cloud["stats"].dictionary()->insert_or_assign("total_watered_days", 9);

    FakePage page;
    // The answer has to be in place before the room starts, because the merge happens during the
    // start.
    page.cloud = to_json(Variant(cloud));
    h.set_page(&page);
    h.set_now("2026-07-14T12:05");
    RoomDirector& room = h.start();
    // Comparing two booleans checks both directions: the cloud's values must be there when it wins
    // and must be absent when it loses.
    EXPECT_EQ(room.context().plant.planted_date == "2026-07-01", c.replaces);
    EXPECT_EQ(room.context().stats.total_watered_days == 9, c.replaces);
    // Read back from disk, so the winner has to be in the file too and not only in the running
    // models.
    EXPECT_EQ(dict_string(h.read_save().get_plant_data(), "planted_date", "") == "2026-07-01", c.replaces);
  }
}

TEST(RoomPlatform, EveryWriteOfTheFileIsFollowedByOneCloudCopy) {
  struct Case {
    const char* name;
    void (*after_action)(RoomHarness&, FakePage&);
  };
  // Four events that each have to bring a pending change to disk and to the page.
  const Case cases[] = {
      {"EndOfFrame", [](RoomHarness& h, FakePage&) { h.tree().flush_deferred(); }},
      {"FocusLost", [](RoomHarness& h, FakePage&) { h.tree().notify_all(Node::NOTIFICATION_WM_FOCUS_OUT); }},
      {"PlatformPause", [](RoomHarness&, FakePage& page) { page.platform_pause(); }},
      {"CloseRequest", [](RoomHarness& h, FakePage&) { h.tree().notify_all(Node::NOTIFICATION_WM_CLOSE_REQUEST); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the harness and so destroyed after it: the pointer passed to set_page stays
    // valid through the teardown.
    FakePage page;
    RoomHarness h;
    h.set_page(&page);
    RoomDirector& room = h.start();
    EXPECT_EQ(page.cloud_pushes(), 1) << "the start-up save";
    h.step_frames(3);
    EXPECT_EQ(page.cloud_pushes(), 1) << "frames without a change write nothing";

    room.request_care(CareAction::WATER);
    c.after_action(h, page);
    // The start-up save plus this one. A third push would mean that one change was written twice.
    EXPECT_EQ(page.cloud_pushes(), 2);
    EXPECT_EQ(stat(last_cloud_copy(page), "total_watered_days"), 1);
    EXPECT_EQ(last_cloud_copy(page), h.read_save().to_cloud_dictionary()) << "the copy is the file as written";
  }
}

TEST(RoomPlatform, PlayResumesOnlyOnceThePlatformPauseAndTheLostFocusHaveBothCleared) {
  FakePage page;
  RoomHarness h;
  h.set_page(&page);
  h.start();
  // Counted again at each call, so the numbers below are running totals since the start.
  const auto starts = [&] { return page.count(YandexPlatformBridge::SCRIPT_GAMEPLAY_START); };
  const auto stops = [&] { return page.count(YandexPlatformBridge::SCRIPT_GAMEPLAY_STOP); };
  ASSERT_EQ(starts(), 1);

  // An advert, and the window loses and regains focus under it.
  page.platform_pause();
  EXPECT_TRUE(h.tree().is_paused());
  EXPECT_EQ(stops(), 1);
  h.tree().notify_all(Node::NOTIFICATION_WM_FOCUS_OUT);
  h.resume();
  EXPECT_TRUE(h.tree().is_paused()) << "a focus gain under the platform pause";
  EXPECT_EQ(starts(), 1);
  // Taken while still paused, so that the difference below is the work of the resume alone.
  const int applications = h.director().get_day_application_count();
  page.platform_resume();
  EXPECT_FALSE(h.tree().is_paused());
  EXPECT_EQ(starts(), 2);
  // Runs the work queued by the resume; the count is read only after that.
  h.tree().flush_deferred();
  EXPECT_EQ(h.director().get_day_application_count(), applications + 1) << "the resume catches up";

  // The other way round: the platform resumes while the window is still out of focus.
  h.tree().notify_all(Node::NOTIFICATION_WM_FOCUS_OUT);
  page.platform_pause();
  page.platform_resume();
  EXPECT_TRUE(h.tree().is_paused()) << "the focus is still lost";
  // The first stop came from the advert above, the second from this loss of focus. The platform
  // pause that followed found play already stopped and added none.
  EXPECT_EQ(stops(), 2) << "one stop for one pause, whatever its causes";
  h.resume();
  EXPECT_FALSE(h.tree().is_paused());
  EXPECT_EQ(starts(), 3);
}

TEST(RoomPlatform, AnOpenMenuHoldsPlayStoppedThroughAPauseAndItsResume) {
  FakePage page;
  RoomHarness h;
  h.set_page(&page);
  h.start();
  PlatformModule* platform = &h.director().platform();
  const auto starts = [&] { return page.count(YandexPlatformBridge::SCRIPT_GAMEPLAY_START); };
  const auto stops = [&] { return page.count(YandexPlatformBridge::SCRIPT_GAMEPLAY_STOP); };

  platform->menu_opened();
  EXPECT_EQ(stops(), 1);
  page.platform_pause();
  page.platform_resume();
  // A menu stops play but not the tree: the tree runs again here, while the start is held back
  // until the menu closes.
  EXPECT_FALSE(h.tree().is_paused());
  EXPECT_EQ(starts(), 1) << "no play under the open menu";
  EXPECT_EQ(stops(), 1);
  platform->menu_closed();
  EXPECT_EQ(starts(), 2);
}

// The page started the game before its read of the player's data answered ("{}" at start-up).
TEST(RoomPlatform, ALateCloudAnswerIsWeighedAgainstTheFileAsItWasAtStartUpAndShownAtOnce) {
  struct Case {
    const char* name;
    bool existing_file;         // this device has played before
    int64_t cloud_age_seconds;  // relative to the file before this start (to now without a file)
    bool replaces;
  };
  const Case cases[] = {
      // A new device: the room's own start-up and pause saves are newer, yet the platform's wins.
      {"new device, platform's save from yesterday", false, -86400, true},
      {"older than the file on disk", true, -60, false},
      {"newer than the file on disk", true, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomHarness h;
    h.set_now("2026-07-14T12:00");
    h.start();
    VariantDict cloud = h.read_save().to_cloud_dictionary();
    const int64_t before = h.read_save().get_updated_at();
    h.close();
    // Done after the close, with the record already read, so the next start finds no file, as on a
    // new device.
    if (!c.existing_file) std::remove(h.save_path().c_str());
    cloud["game"].dictionary()->insert_or_assign("updated_at", before + c.cloud_age_seconds);
    cloud["plant"].dictionary()->insert_or_assign("planted_date", std::string("2026-07-01"));
    cloud["stats"].dictionary()->insert_or_assign("total_watered_days", 9);

    FakePage page;
    page.cloud = "{}";
    h.set_page(&page);
    // Five minutes on, this run's own saves are stamped later than a cloud save 60 seconds newer
    // than the old file. That cloud save must still win, which it would not if it were compared
    // with the file as it is now.
    h.set_now("2026-07-14T12:05");
    RoomDirector& room = h.start();
    h.tree().notify_all(Node::NOTIFICATION_WM_FOCUS_OUT);  // a pause writes the file while waiting
    h.resume();
    h.step_frames(2);
    // Both baselines are taken after the start-up and pause saves, so only the late answer can
    // move them.
    const int pushes = page.cloud_pushes();
    const int applications = room.get_day_application_count();
    // No frame is stepped after the answer: the merge, the redraw and the push are all expected
    // within this call.
    page.late_cloud_answer(to_json(Variant(cloud)));
    EXPECT_EQ(room.context().plant.planted_date == "2026-07-01", c.replaces);
    EXPECT_EQ(room.context().stats.total_watered_days == 9, c.replaces);
    EXPECT_EQ(room.get_day_application_count() > applications, c.replaces) << "the room shows it at once";
    EXPECT_EQ(dict_string(h.read_save().get_plant_data(), "planted_date", "") == "2026-07-01", c.replaces);
    // Holds when the file wins as well: the page is then sent the file's record in place of its
    // older one.
    EXPECT_EQ(page.cloud_pushes(), pushes + 1) << "the platform gets the winner at once";
    EXPECT_EQ(last_cloud_copy(page), h.read_save().to_cloud_dictionary());
  }
}

TEST(RoomPlatform, APauseHandedOverAtRegistrationStartsTheRoomPausedAndSilentUntilTheResume) {
  FakePage page;
  page.paused_before_register = true;
  RoomHarness h;
  h.set_page(&page);
  RoomDirector& room = h.start();
  auto* audio = room.find_module<AudioModule>();
  ASSERT_NE(audio, nullptr);
  h.step_frames(3);
  EXPECT_TRUE(h.tree().is_paused());
  // Readiness doesn't wait for the pause to end; only the gameplay start and the music do.
  EXPECT_EQ(page.count(YandexPlatformBridge::SCRIPT_GAME_READY), 1);
  EXPECT_EQ(page.count(YandexPlatformBridge::SCRIPT_GAMEPLAY_START), 0);
  EXPECT_FALSE(audio->room_audio().is_main_theme_playing());

  page.platform_resume();
  h.step_frames(1);
  EXPECT_FALSE(h.tree().is_paused());
  EXPECT_EQ(page.count(YandexPlatformBridge::SCRIPT_GAMEPLAY_START), 1);
  EXPECT_TRUE(audio->room_audio().is_main_theme_playing());
}

TEST(RoomPlatform, ReadinessIsReportedOnceAtTheEndOfTheFirstFrame) {
  FakePage page;
  RoomHarness h;
  h.set_page(&page);
  h.start();
  EXPECT_EQ(page.count(YandexPlatformBridge::SCRIPT_GAME_READY), 1);
  // A pause and its resume report gameplay again, but must not repeat the readiness.
  page.platform_pause();
  page.platform_resume();
  h.step_seconds(1.0);
  EXPECT_EQ(page.count(YandexPlatformBridge::SCRIPT_GAME_READY), 1);
}

}  // namespace
}  // namespace sv
