// A small, calm line at the bottom of the room about the save file: while it cannot be written
// ("Could not save your plant..."; raised by a failed write, taken down by the next write that
// succeeds), while it exists but cannot be read (nothing is saved meanwhile), and once after a
// file that could not be used was kept aside (until the menu first opens). The warnings in the
// log stay as they are. The open menu covers it like the rest of the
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
  static constexpr const char* UNREADABLE_TEXT_KEY = "UI_SAVE_UNREADABLE";
  static constexpr const char* KEPT_ASIDE_TEXT_KEY = "UI_SAVE_KEPT_ASIDE";

  // Builds the hidden notice under UIOverlay, below the menu in drawing order.
  void bind(Node& room, RoomContext& ctx) override;
  // Follows the save's state and a change of language while the notice is up.
  void update(RoomContext& ctx, double delta) override;
  void after_save(RoomContext& ctx) override;
  void after_failed_save(RoomContext& ctx) override;

  bool is_shown() const { return shown_; }
  const Control* row() const { return row_; }
  const Label* label() const { return label_; }

 private:
  std::string wanted_key(RoomContext& ctx);
  void refresh(RoomContext& ctx);

  Control* row_ = nullptr;
  Label* label_ = nullptr;
  bool shown_ = false;
  bool failed_ = false;
  bool kept_notice_pending_ = false;
  std::string kept_file_name_;
  std::string shown_key_;
  std::string text_locale_;
};

}  // namespace sv
