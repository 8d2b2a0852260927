// The room's notice while the save file cannot be written: raised by a failed write, taken down
// by the next write that succeeds, in the player's language, drawn only when someone watches.
// A write is made to fail by a file-size limit (test::FullDisk), as on a full disk: it stops
// root as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/compositor.h"
#include "engine/ui/label.h"
#include "game/language/language_module.h"
#include "game/localization/ui_text_lookup.h"
#include "game/save_notice/save_notice_module.h"
#include "support/room_harness.h"
#include "support/test_values.h"

namespace sv {
namespace {

using test::RoomHarness;

const SaveNoticeModule& notice_of(RoomDirector& room) { return *room.find_module<SaveNoticeModule>(); }

// Saves fail while it lives, as on a full disk; the file on disk stays as it was.
class BlockedSave {
 public:
  explicit BlockedSave(const RoomHarness& h) { (void)h; block(); }
  void block() { disk_ = std::make_unique<test::FullDisk>(); }
  void unblock() { disk_.reset(); }

 private:
  std::unique_ptr<test::FullDisk> disk_;
};

bool decision_in_file(const RoomHarness& h, const std::string& date_key) {
  const Variant decisions = h.read_save().get_plant_data()["decisions_by_date"];
  const VariantDict* dict = decisions.dictionary();
  return dict != nullptr && dict->count(date_key) == 1;
}

TEST(SaveNotice, FailedWriteRaisesItUntilAWriteSucceedsAndNothingIsLost) {
  RoomHarness h;
  h.set_headless(false);
  h.set_now("2026-07-14T10:00");
  RoomDirector& room = h.start();
  const SaveNoticeModule& notice = notice_of(room);
  ASSERT_NE(notice.row(), nullptr);
  EXPECT_FALSE(notice.is_shown());
  EXPECT_FALSE(notice.row()->is_visible());

  BlockedSave blocked(h);
  h.clear_log();
  EXPECT_TRUE(h.care(CareAction::WATER).done);
  EXPECT_TRUE(notice.is_shown());
  EXPECT_TRUE(notice.row()->is_visible());
  EXPECT_EQ(notice.label()->get_text(), UiTextLookup(room.context().translations).tr_or_fallback("UI_SAVE_FAILED"));
  EXPECT_NE(notice.label()->get_text(), "UI_SAVE_FAILED");
  EXPECT_EQ(h.count_log_lines_containing("SaveService: could not save"), 1);
  // The old file stays; the watering lives on in memory.
  EXPECT_FALSE(decision_in_file(h, "2026-07-14"));

  // Another failed write (a pause) keeps it up.
  h.resume();
  EXPECT_TRUE(notice.is_shown());

  blocked.unblock();
  h.step_seconds(3.0);  // past the resume burst guard
  h.resume();
  EXPECT_FALSE(notice.is_shown());
  EXPECT_FALSE(notice.row()->is_visible());
  EXPECT_TRUE(decision_in_file(h, "2026-07-14"));
}

TEST(SaveNotice, FolderUnwritableAtStartUpShowsItAtOnce) {
  RoomHarness h;
  h.set_headless(false);
  h.set_now("2026-07-14T10:00");
  h.start();
  h.close();
  BlockedSave blocked(h);
  RoomDirector& room = h.start();
  EXPECT_TRUE(notice_of(room).is_shown());
}

// A developer fresh start writes the settings alone; a write that worked raises nothing.
TEST(SaveNotice, DeveloperFreshStartRaisesNothing) {
  RoomHarness h;
  h.set_headless(false);
  h.set_now("2026-07-14T10:00");
  RoomDirector& room = h.start({{"debug_mode", true}, {"debug_start_fresh_plant_on_run", true}});
  if (!room.context().overrides.debug_fresh_session) GTEST_SKIP() << "not a developer build";
  h.care(CareAction::WATER);
  h.step_frames(2);
  EXPECT_FALSE(notice_of(room).is_shown());
}

TEST(SaveNotice, FollowsTheLanguage) {
  RoomHarness h;
  h.set_headless(false);
  h.set_now("2026-07-14T10:00");
  RoomDirector& room = h.start();
  BlockedSave blocked(h);
  h.care(CareAction::WATER);
  room.find_module<LanguageModule>()->on_menu_language_changed(room.context(), "tr");
  h.step_frames(2);
  EXPECT_EQ(notice_of(room).label()->get_text(), "Bitkin kaydedilemedi. Oyun açık kaldıkça ilerlemen korunur.");
}

// Drawn at the bottom of the room in a windowed run; a headless run keeps every pixel there.
TEST(SaveNotice, DrawnOnlyWhenSomeoneWatches) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "windowed");
    RoomHarness h;
    h.set_headless(headless);
    h.set_now("2026-07-14T10:00");
    RoomDirector& room = h.start();
    const Image before = h.frame();
    BlockedSave blocked(h);
    h.care(CareAction::WATER);
    ASSERT_TRUE(notice_of(room).is_shown());
    h.step_frames(1);
    const auto* panel = dynamic_cast<const Control*>(notice_of(room).row()->get_child(0));
    ASSERT_NE(panel, nullptr);
    const Rect2i r = panel->get_global_rect();
    // Small, and along the bottom edge: the plant, the window and the clock stay in view.
    EXPECT_GE(r.y, Control::CANVAS_H - 10);
    EXPECT_LE(r.y + r.h, Control::CANVAS_H);
    EXPECT_GT(r.w, 20);
    EXPECT_LE(r.w, Control::CANVAS_W - 8);
    const Image after = h.frame();
    int changed = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) changed += !(before.get_pixel(x, y) == after.get_pixel(x, y));
    if (headless) {
      EXPECT_EQ(changed, 0);
    } else {
      EXPECT_GT(changed, r.w * r.h / 2);
    }
  }
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// Closing while saves fail: the write is tried once more, and a window asks before the progress
// that lives only in memory goes; a "no" keeps the game open. A headless run asks nobody.
TEST(SaveNotice, ClosingWhileSavesFailTriesAgainAndAsksInAWindow) {
  struct Case {
    const char* name;
    bool headless;
    bool answer;
    int questions;
    bool stays_open;
  };
  const Case cases[] = {
      {"WindowQuits", false, true, 1, false},
      {"WindowStays", false, false, 1, true},
      {"Headless", true, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomHarness h;
    h.set_headless(c.headless);
    h.set_now("2026-07-14T10:00");
    h.start();
    h.platform().set_answer(c.answer);
    BlockedSave blocked(h);
    h.care(CareAction::WATER);
    h.clear_log();
    h.tree().notify_all(Node::NOTIFICATION_WM_CLOSE_REQUEST);
    EXPECT_EQ(h.count_log_lines_containing("SaveService: could not save"), 2) << "the close, then once more";
    EXPECT_EQ(h.platform().questions_asked(), c.questions);
    EXPECT_EQ(h.tree().take_close_cancelled(), c.stays_open);
  }
  // Saves that work: the close writes once and asks nothing.
  RoomHarness h;
  h.set_headless(false);
  h.set_now("2026-07-14T10:00");
  h.start();
  h.care(CareAction::WATER);
  h.tree().notify_all(Node::NOTIFICATION_WM_CLOSE_REQUEST);
  EXPECT_EQ(h.platform().questions_asked(), 0);
  EXPECT_FALSE(h.tree().take_close_cancelled());
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// Each notice, in every language at small and large scales, keeps its whole text on the canvas:
// the panel grows upward as the text wraps, never past the bottom edge.
TEST(SaveNotice, EveryNoticeFitsTheCanvasInEveryLanguageAndScale) {
  enum class Kind { FAILED_WRITE, UNREADABLE, KEPT_ASIDE };
  for (Kind kind : {Kind::FAILED_WRITE, Kind::UNREADABLE, Kind::KEPT_ASIDE}) {
    SCOPED_TRACE(static_cast<int>(kind));
    RoomHarness h;
    h.set_headless(false);
    h.set_now("2026-07-14T10:00");
    if (kind == Kind::UNREADABLE) std::filesystem::create_symlink(h.save_path() + ".folder/save.cfg", h.save_path());
    if (kind == Kind::KEPT_ASIDE) std::ofstream(h.save_path()) << "[save]\nthis line is neither a section nor a key\n";
    RoomDirector& room = h.start();
    std::unique_ptr<BlockedSave> blocked;
    if (kind == Kind::FAILED_WRITE) {
      blocked = std::make_unique<BlockedSave>(h);
      h.care(CareAction::WATER);
    }
    for (const char* locale : {"ru", "en", "es", "tr"}) {
      room.find_module<LanguageModule>()->on_menu_language_changed(room.context(), locale);
      h.step_frames(1);
      ASSERT_TRUE(notice_of(room).is_shown()) << locale;
      for (int scale : {2, 3, 4, 8}) {
        SCOPED_TRACE(std::string(locale) + " x" + std::to_string(scale));
        h.frame(scale);
        const auto* panel = dynamic_cast<const Control*>(notice_of(room).row()->get_child(0));
        ASSERT_NE(panel, nullptr);
        const Rect2i r = panel->get_global_rect();
        EXPECT_GE(r.h, panel->get_combined_minimum_size().y) << "the text is squeezed";
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.h, Control::CANVAS_H);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, Control::CANVAS_W);
      }
    }
  }
}

}  // namespace
}  // namespace sv

// A window at rest sleeps until the next minute, but a save that cannot be read yet (a sync
// folder not mounted) is tried again each second: the room says it is due within one, and once
// the file reads, no sooner than the clock needs.
TEST(SaveNotice, AnUnreadableSaveWakesARestingRoomEachSecondUntilItReads) {
  sv::test::RoomHarness h;
  h.set_now("2026-07-14T10:00:20");
  h.start();
  h.close();
  // A clear, windless day: nothing in the window moves sooner than the clock.
  h.edit_save({{"year_seed=[0-9-]+", "year_seed=3"}});
  const std::string kept = h.save_path() + ".kept";
  std::filesystem::rename(h.save_path(), kept);
  std::filesystem::create_symlink(kept + ".missing", h.save_path());  // a link to nothing yet
  sv::RoomDirector& room = h.start();
  ASSERT_TRUE(h.director().context().save.is_file_unreadable());
  EXPECT_LE(room._time_to_next_process(), 1.0);
  h.step_seconds(0.4);
  EXPECT_LE(room._time_to_next_process(), 0.6 + 1e-6);

  std::filesystem::rename(kept, kept + ".missing");  // the folder is mounted
  h.step_seconds(0.7);
  ASSERT_FALSE(h.director().context().save.is_file_unreadable());
  EXPECT_GT(room._time_to_next_process(), 1.0);
}
