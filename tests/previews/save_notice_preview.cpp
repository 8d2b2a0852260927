// Pictures of the room's notices about the save file, in the four languages at four scales: while
// it cannot be written (a folder standing where the save goes: no rename can replace it), while
// it exists but cannot be read (a link into a folder not there yet), and once after a broken file
// was kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/render/compositor.h"
#include "engine/ui/control.h"
#include "game/language/language_module.h"
#include "previews/preview.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using test::RoomHarness;

// Starts a room with `before` done to its data folder, `during` done once it runs; pictures of
// every language and scale are named after `name`.
void picture_notice(const std::string& name, const std::function<void(RoomHarness&)>& before,
                    const std::function<void(RoomHarness&)>& during) {
  const std::string dir = preview::folder("save_notice");
  RoomHarness h;
  h.set_headless(false);
  h.set_now("2026-07-14T12:00");
  before(h);
  RoomDirector& room = h.start();
  during(h);
  for (const char* locale : {"ru", "en", "es", "tr"}) {
    room.find_module<LanguageModule>()->on_menu_language_changed(room.context(), locale);
    h.step_frames(2);
    for (int scale : {2, 4, 8, 12}) {
      const std::string path = dir + "/" + name + "_" + locale + "_x" + std::to_string(scale) + ".png";
      EXPECT_TRUE(h.frame(scale).save_png(path)) << path;
    }
  }
}

TEST(SaveNoticePreview, FourLanguagesAtFourScales) {
  picture_notice(
      "save_notice", [](RoomHarness&) {},
      [](RoomHarness& h) {
        std::filesystem::rename(h.save_path(), h.save_path() + ".away");
        std::filesystem::create_directories(h.save_path() + "/blocker");
        h.care(CareAction::WATER);
      });
  picture_notice(
      "save_unreadable",
      [](RoomHarness& h) { std::filesystem::create_symlink(h.save_path() + ".folder/save.cfg", h.save_path()); },
      [](RoomHarness&) {});
  picture_notice(
      "save_kept_aside",
      [](RoomHarness& h) { std::ofstream(h.save_path()) << "[save]\nthis line is neither a section nor a key\n"; },
      [](RoomHarness&) {});
}

}  // namespace
}  // namespace sv
