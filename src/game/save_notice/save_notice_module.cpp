#include "game/save_notice/save_notice_module.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/text_block.h"
#include "engine/ui/theme.h"
#include "game/localization/ui_text_lookup.h"
#include "game/persistence/save_service.h"

namespace sv {

namespace {

constexpr int kBottomGap = 1;
// Room for a notice wrapped over several lines (a long file name on a small window measures
// three); the panel sits at its bottom and grows upward, the rest draws nothing.
constexpr int kRowHeight = 40;

// The room's dark wood with its cream text, a little see-through: present, not alarming.
StyleBoxFlat notice_style() {
  StyleBoxFlat style;
  style.bg_color = Color::from_hex("#3E2B26");
  style.bg_color.a = 0.9f;
  style.border_color = Color::from_hex("#1C1311");
  style.set_border_width_all(1);
  style.set_content_margin_all(1);
  style.margin_left = style.margin_right = 2;
  return style;
}

// A panel as large as its one label and its own margins, wrapping the text where one line
// would not fit the canvas (small windows measure text larger).
class NoticePanel : public Panel {
 public:
  using Panel::Panel;

 protected:
  Vec2i _get_minimum_size() const override {
    const Vec2i frame = get_theme_stylebox("panel").minimum_size();
    const Label* label = text_label();
    if (!label) return frame;
    const int font_size = label->get_theme_font_size();
    const int scale = get_layout_scale();
    Vec2i text = TextBlock::measure(label->get_theme(), label->get_text(), font_size, scale, 0);
    if (text.x + frame.x > kMaxWidth) {
      text = TextBlock::measure(label->get_theme(), label->get_text(), font_size, scale, kMaxWidth - frame.x);
      text.x = kMaxWidth - frame.x;
    }
    return {text.x + frame.x, text.y + frame.y};
  }
  void _layout_children() override {
    const Rect2i inner = get_theme_stylebox("panel").content_rect(get_rect());
    for (const auto& child : children()) {
      if (auto* control = dynamic_cast<Control*>(child.get())) control->set_rect(inner);
    }
  }

 private:
  static constexpr int kMaxWidth = Control::CANVAS_W - 4;
  const Label* text_label() const {
    for (const auto& child : children()) {
      if (const auto* label = dynamic_cast<const Label*>(child.get())) return label;
    }
    return nullptr;
  }
};

}  // namespace

void SaveNoticeModule::bind(Node& room, RoomContext& ctx) {
  if (row_) return;
  Node* overlay = room.get_node("UIOverlay");
  if (!overlay) {
    log_warning("Sillvane: UIOverlay is missing; a failed save shows no notice.");
    return;
  }

  // A full-width row at the bottom that centres the panel; it never takes the pointer.
  auto row = std::make_unique<HBoxContainer>(ROW_NAME);
  row->set_theme(ctx.theme());
  row->set_anchor(Control::SIDE_LEFT, 0.0f);
  row->set_anchor(Control::SIDE_RIGHT, 1.0f);
  row->set_anchor(Control::SIDE_TOP, 1.0f);
  row->set_anchor(Control::SIDE_BOTTOM, 1.0f);
  row->set_offset(Control::SIDE_TOP, -(kRowHeight + kBottomGap));
  row->set_offset(Control::SIDE_BOTTOM, -kBottomGap);
  row->set_alignment(Control::ALIGN_CENTER);
  row->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  row->set_visible(false);

  auto panel = std::make_unique<NoticePanel>(PANEL_NAME);
  panel->add_theme_stylebox_override("panel", notice_style());
  panel->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  panel->set_v_size_flags(Control::SIZE_SHRINK_END);

  auto label = std::make_unique<Label>(LABEL_NAME);
  label->set_horizontal_alignment(TextAlign::CENTER);
  label->set_vertical_alignment(TextAlign::CENTER);
  label->set_autowrap(true);
  label->add_theme_font_size_override(2);
  label->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);

  label_ = panel->add_child(std::move(label));
  row->add_child(std::move(panel));
  row_ = overlay->add_child(std::move(row));
  // Below the menu: an open menu covers the room, and the notice with it.
  for (int i = 0; i < overlay->get_child_count(); ++i) {
    if (overlay->get_child(i)->get_name() == "MainMenuOverlay") {
      overlay->move_child(row_, i);
      break;
    }
  }
  // Nobody watches a headless run: the notice exists but draws nothing.
  if (ctx.headless_run) row_->set_modulate(Color(1.0f, 1.0f, 1.0f, 0.0f));

  const std::string& kept = ctx.save.kept_aside_path();
  kept_notice_pending_ = !kept.empty();
  kept_file_name_ = kept.substr(kept.find_last_of('/') + 1);
  refresh(ctx);
}

void SaveNoticeModule::update(RoomContext& ctx, double delta) {
  (void)delta;
  refresh(ctx);
}

void SaveNoticeModule::after_save(RoomContext& ctx) {
  failed_ = false;
  refresh(ctx);
}

void SaveNoticeModule::after_failed_save(RoomContext& ctx) {
  failed_ = true;
  refresh(ctx);
}

std::string SaveNoticeModule::wanted_key(RoomContext& ctx) {
  // Told once: the notice of a kept file goes when the player first opens the menu, where the
  // Info page names the file.
  if (kept_notice_pending_ && ctx.gameplay_stopped_by_menu) kept_notice_pending_ = false;
  if (ctx.save.is_file_unreadable()) return UNREADABLE_TEXT_KEY;
  if (failed_) return TEXT_KEY;
  if (kept_notice_pending_) return KEPT_ASIDE_TEXT_KEY;
  return "";
}

void SaveNoticeModule::refresh(RoomContext& ctx) {
  const std::string key = wanted_key(ctx);
  const std::string& locale = ctx.translations.get_locale();
  if (key == shown_key_ && (key.empty() || locale == text_locale_)) return;
  shown_key_ = key;
  shown_ = !key.empty();
  if (!row_) return;
  row_->set_visible(shown_);
  if (!shown_) return;
  text_locale_ = locale;
  std::string text = UiTextLookup(ctx.translations).tr_or_fallback(key);
  if (key == KEPT_ASIDE_TEXT_KEY) text = UiTextLookup::fill_placeholders(text, {{"file", kept_file_name_}});
  if (label_) label_->set_text(text);
}

}  // namespace sv
