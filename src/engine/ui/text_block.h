// Text of a control: wrapped at word boundaries, aligned in a box, rasterized at the frame's
// physical resolution (font size × scale, with the nearest pixel-font strike) and clipped to the
// visible part of the control. The last raster is kept until something it depends on changes.
#pragma once
#include <string>
#include <vector>

#include "engine/render/bitmap_font.h"
#include "engine/render/draw_context.h"
#include "engine/render/texture.h"
#include "engine/ui/theme.h"

namespace sv {

enum class TextAlign { BEGIN, CENTER, END };

struct TextLine {
  std::string text;
  int width = 0;  // physical pixels
};

// Lines of `text` no wider than `max_width` physical pixels (0 or less: no wrapping). Breaks at
// spaces; a word wider than a whole line is broken between characters. '\n' always breaks.
std::vector<TextLine> wrap_text(const BitmapFont& font, const std::string& text, int max_width);

struct TextStyle {
  int font_size = 2;  // canvas pixels; the strike is picked for font_size × scale
  TextAlign h_align = TextAlign::BEGIN;
  TextAlign v_align = TextAlign::BEGIN;
  bool wrap = false;
  Color color = Color::white();
  Color shadow_color{0, 0, 0, 0};
  bool operator==(const TextStyle&) const = default;
};

class TextBlock {
 public:
  // The canvas size `text` needs at `scale`, wrapped at `wrap_width` canvas pixels when above 0.
  // At least one line high.
  static Vec2i measure(const Theme& theme, const std::string& text, int font_size, int scale, int wrap_width);
  static const BitmapFont* font_for(const Theme& theme, int font_size, int scale);

  // Records the text in `box`, clipped to `clip` (item coordinates, canvas pixels).
  void draw(DrawContext& context, const Theme& theme, const std::string& text, const TextStyle& style,
            const Rect2i& box, const Rect2i& clip);
  // The lines of the last draw (for tests).
  const std::vector<TextLine>& last_lines() const { return lines_; }

 private:
  // Cache key of the last raster.
  std::string text_;
  TextStyle style_;
  Rect2i box_, region_;
  int scale_ = 0;
  const BitmapFont* font_ = nullptr;
  std::vector<TextLine> lines_;
  TextureRef texture_;
};

}  // namespace sv
