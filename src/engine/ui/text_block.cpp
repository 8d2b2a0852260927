/*
 * Breaks text into lines, measures it and draws it through a cached texture. Wrapping and
 * rasterizing work in physical pixels, while boxes, clips and measured sizes are in canvas pixels,
 * so values are multiplied by the scale on the way in and divided on the way out. measure and draw
 * share font_for and wrap_text, so equal inputs give the same lines. draw caches in two stages:
 * the lines depend on text, style, box, scale and font, the texture also on the visible region.
 */
#include "engine/ui/text_block.h"

#include <algorithm>

namespace sv {

namespace {

// Rounds down for negative a too, where plain division would round toward zero: -5 by 4 gives -2.
// b must be positive.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int ceil_div(int a, int b) { return -floor_div(-a, b); }

// Splits a word wider than `max_width` into pieces that fit (at least one character each).
void break_word(const BitmapFont& font, const std::string& word, int max_width, std::vector<TextLine>& out,
                std::string& line, int& line_width) {
  // Expects an empty line. The last piece stays in line instead of going to out, so the next word
  // can follow it.
  std::size_t pos = 0;
  while (pos < word.size()) {
    std::size_t start = pos;
    char32_t cp = utf8_next(word, pos);
    int w = font.advance(cp);
    // The empty check puts at least one character on a line, even if it is wider than max_width.
    if (!line.empty() && line_width + w > max_width) {
      out.push_back({line, line_width});
      line.clear();
      line_width = 0;
    }
    line.append(word, start, pos - start);
    line_width += w;
  }
}

}  // namespace

std::vector<TextLine> wrap_text(const BitmapFont& font, const std::string& text, int max_width) {
  std::vector<TextLine> out;
  const int space = font.advance(U' ');
  std::size_t para_start = 0;
  while (true) {
    std::size_t para_end = text.find('\n', para_start);
    std::string para = text.substr(para_start, para_end == std::string::npos ? std::string::npos : para_end - para_start);
    if (max_width <= 0) {
      // Without wrapping the paragraph is kept as it is, runs of spaces included.
      out.push_back({para, font.measure(para)});
    } else {
      std::string line;
      int line_width = 0;
      bool line_has_word = false;
      std::size_t pos = 0;
      while (pos <= para.size()) {
        std::size_t sp = para.find(' ', pos);
        std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
        pos = sp == std::string::npos ? para.size() + 1 : sp + 1;
        if (word.empty()) continue;  // a run of spaces counts as one
        int w = font.measure(word);
        // An exact fit stays on the line: 10 used, a space of 2 and a word of 8 fill a max_width
        // of 20, while a word of 9 starts a new line.
        if (line_has_word && line_width + space + w <= max_width) {
          line += ' ';
          line += word;
          line_width += space + w;
        } else {
          if (line_has_word) out.push_back({line, line_width});
          line.clear();
          line_width = 0;
          if (w > max_width) {
            break_word(font, word, max_width, out, line, line_width);
          } else {
            line = word;
            line_width = w;
          }
          line_has_word = true;
        }
      }
      // Also runs for an empty paragraph, so blank lines and a trailing '\n' keep their height.
      out.push_back({line, line_width});
    }
    if (para_end == std::string::npos) break;
    para_start = para_end + 1;
  }
  return out;
}

const BitmapFont* TextBlock::font_for(const Theme& theme, int font_size, int scale) {
  return theme.fonts().pick(std::max(1, font_size) * std::max(1, scale), theme.bold());
}

Vec2i TextBlock::measure(const Theme& theme, const std::string& text, int font_size, int scale, int wrap_width) {
  scale = std::max(1, scale);
  const BitmapFont* font = font_for(theme, font_size, scale);
  if (font == nullptr) return {0, font_size};
  std::vector<TextLine> lines = wrap_text(*font, text, wrap_width > 0 ? wrap_width * scale : 0);
  int widest = 0;
  for (const TextLine& l : lines) widest = std::max(widest, l.width);
  int n = std::max<int>(1, static_cast<int>(lines.size()));
  // Rounds up so the last partial canvas pixel is counted: two lines of 13 at scale 3 need 9, not
  // 8.
  return {ceil_div(widest, scale), ceil_div(n * font->line_height(), scale)};
}

void TextBlock::draw(DrawContext& context, const Theme& theme, const std::string& text, const TextStyle& style,
                     const Rect2i& box, const Rect2i& clip) {
  const int S = std::max(1, context.scale());
  const BitmapFont* font = font_for(theme, style.font_size, S);
  if (font == nullptr || text.empty() || box.w <= 0) return;

  if (!(texture_ && text == text_ && style == style_ && box == box_ && S == scale_ && font == font_)) {
    lines_ = wrap_text(*font, text, style.wrap ? box.w * S : 0);
    text_ = text;
    style_ = style;
    box_ = box;
    scale_ = S;
    font_ = font;
    // Dropping the texture forces a new raster below, even if the region turns out the same.
    texture_.reset();
    region_ = {};
  }
  const int lh = font->line_height();
  const int block_h = static_cast<int>(lines_.size()) * lh;
  int top = box.y * S;
  if (style.v_align == TextAlign::CENTER) top += (box.h * S - block_h) / 2;
  if (style.v_align == TextAlign::END) top += box.h * S - block_h;
  auto line_x = [&](const TextLine& l) {
    int x = box.x * S;
    if (style.h_align == TextAlign::CENTER) x += (box.w * S - l.width) / 2;
    if (style.h_align == TextAlign::END) x += box.w * S - l.width;
    return x;
  };
  int x0 = 1 << 30, x1 = -(1 << 30);
  for (const TextLine& l : lines_) {
    x0 = std::min(x0, line_x(l));
    x1 = std::max(x1, line_x(l) + l.width + 1);  // +1: room for the shadow
  }
  // Widened to whole canvas pixels, because the texture is placed at a canvas position: at scale
  // 3, ink from 10 to 24 becomes x = 3, width 5.
  Rect2i ink{floor_div(x0, S), floor_div(top, S), 0, 0};
  ink.w = ceil_div(x1, S) - ink.x;
  ink.h = ceil_div(top + block_h + 1, S) - ink.y;
  Rect2i region = ink.intersection(clip);
  if (region.empty()) return;

  // A moved clip, as in scrolling, redraws the raster but keeps the wrapped lines.
  if (!texture_ || region != region_) {
    Image image(region.w * S, region.h * S);
    const int ox = region.x * S, oy = region.y * S;
    // The shadow offset grows with the strike: 1 pixel below size 24, 2 from there to 35.
    const int shadow = std::max(1, font->pixel_size() / 12);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      // Line positions are made relative to the region's corner, so lines above or left of it get
      // negative coordinates.
      int lx = line_x(lines_[i]) - ox, ly = top + static_cast<int>(i) * lh - oy;
      if (style.shadow_color.a > 0.0f) font->draw(image, lx + shadow, ly + shadow, lines_[i].text, style.shadow_color);
      font->draw(image, lx, ly, lines_[i].text, style.color);
    }
    texture_ = Texture::create_from_image(std::move(image));
    region_ = region;
  }
  context.draw_texture_physical(texture_, region.position());
}

}  // namespace sv
