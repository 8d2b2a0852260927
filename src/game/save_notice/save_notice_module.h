// A small, calm line at the bottom of the room while the save file cannot be written ("Could
// not save your plant..."): raised by a failed write, taken down by the next write that
// succeeds. The warning in the log stays as it is. The open menu covers it like the rest of the
// room. In a headless run the notice is raised as usual (the UI dump lists it with its text)
// but drawn fully transparent, so that pictures of the room stay what the room shows.
#pragma once

#include <string>

#include "game/room/room_module.h"

namespace sv {

class Control;
class Label;

class SaveNoticeModule : public RoomModule {
 public:
  static constexpr const char* ROW_NAME = "SaveNoticeRow";
  static constexpr const char* PANEL_NAME = "SaveNotice";
  static constexpr const char* LABEL_NAME = "SaveNoticeLabel";
  static constexpr const char* TEXT_KEY = "UI_SAVE_FAILED";

  // Builds the hidden notice under UIOverlay, below the menu in drawing order.
  void bind(Node& room, RoomContext& ctx) override;
  // Follows a change of language while the notice is up.
  void update(RoomContext& ctx, double delta) override;
  void after_save(RoomContext& ctx) override;
  void after_failed_save(RoomContext& ctx) override;

  bool is_shown() const { return shown_; }
  const Control* row() const { return row_; }
  const Label* label() const { return label_; }

 private:
  void show(RoomContext& ctx);
  void refresh_text(RoomContext& ctx);

  Control* row_ = nullptr;
  Label* label_ = nullptr;
  bool shown_ = false;
  std::string text_locale_;
};

}  // namespace sv
