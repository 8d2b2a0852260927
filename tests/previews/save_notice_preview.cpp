// Pictures of the room's notice while the save file cannot be written, in the four languages at
// four scales. A folder standing where the save's temporary file goes makes the write fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/compositor.h"
#include "engine/ui/control.h"
#include "game/language/language_module.h"
#include "previews/preview.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using test::RoomHarness;

Image frame_of(RoomHarness& h, int scale) {
  Compositor compositor;
  Image frame;
  compositor.compose_frame(h.tree().root(), ViewportMapping::exact(scale), frame);
  // Text is measured for the scale it was last drawn at: lay out for this one and draw again.
  for (const auto& child : h.tree().root()->children()) {
    if (Node* overlay = child->get_node("UIOverlay")) {
      for (const auto& item : overlay->children())
        if (auto* control = dynamic_cast<Control*>(item.get()); control && control->is_ui_root()) control->update_layout();
    }
  }
  compositor.compose_frame(h.tree().root(), ViewportMapping::exact(scale), frame);
  return frame;
}

TEST(SaveNoticePreview, FourLanguagesAtFourScales) {
  const std::string dir = preview::folder("save_notice");
  RoomHarness h;
  h.set_headless(false);
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  const std::string blocker = h.save_path() + ".tmp";
  std::filesystem::create_directories(blocker);
  h.care(CareAction::WATER);
  for (const char* locale : {"ru", "en", "es", "tr"}) {
    room.find_module<LanguageModule>()->on_menu_language_changed(room.context(), locale);
    h.step_frames(2);
    for (int scale : {2, 4, 8, 12}) {
      const std::string path = dir + "/save_notice_" + locale + "_x" + std::to_string(scale) + ".png";
      EXPECT_TRUE(frame_of(h, scale).save_png(path)) << path;
    }
  }
  std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace sv
