// Pixel fonts read from X11 PCF bitmap strikes (the UI uses Terminus), and the set of strikes the
// UI picks its size from. Text is drawn exactly as given: never case-mapped here (Turkish i/İ, ı/I).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/image.h"

namespace sv {

// Decodes one code point from UTF-8 at `pos` and advances `pos`. A malformed or truncated sequence
// (or an overlong form, a surrogate, a value above U+10FFFF) gives U+FFFD and skips one byte.
char32_t utf8_next(std::string_view text, std::size_t& pos);

class BitmapFont {
 public:
  // False, with the font left empty and a warning logged, when the file is missing or unreadable,
  // truncated or not a PCF font.
  bool load(const std::string& path);
  bool load_from_memory(const uint8_t* bytes, std::size_t size);
  bool is_loaded() const { return !glyphs_.empty(); }

  // What load() would give as the nominal size and the weight, read from the strike's header
  // tables alone (no glyphs are read); nullopt when those do not tell (load it whole then).
  struct Face {
    int pixel_size = 0;
    bool bold = false;
  };
  static std::optional<Face> read_face(const std::string& path);

  // Nominal size (the PIXEL_SIZE property, else ascent + descent).
  int pixel_size() const { return pixel_size_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int line_height() const { return ascent_ + descent_; }
  bool is_bold() const { return bold_; }

  // True when the font has its own glyph for `code_point` (no fallback).
  bool has_glyph(char32_t code_point) const { return glyph_index(code_point) >= 0; }
  // Horizontal advance of `code_point`, using the fallback glyph for a missing one.
  int advance(char32_t code_point) const;
  // Width in pixels of the widest line of `utf8_text` (lines split at '\n'): the sum of the
  // advances, so it matches where draw() puts the next character.
  int measure(std::string_view utf8_text) const;
  // Alpha-blends `utf8_text` into `dst` with `color`; (x, y) is the top-left of the first line's
  // box (the baseline lies `ascent()` below y). Each '\n' starts a line `line_height()` lower.
  // Missing code points draw the fallback glyph (U+FFFD, else the font's default character);
  // control characters other than '\n' take no space; pixels outside `dst` are clipped.
  void draw(Image& dst, int x, int y, std::string_view utf8_text, const Color& color) const;

 private:
  struct Glyph {
    int16_t left = 0;      // left side bearing: first ink column relative to the pen
    int16_t right = 0;     // right side bearing: one past the last ink column
    int16_t width = 0;     // advance
    int16_t ascent = 0;    // ink rows above the baseline
    int16_t descent = 0;   // ink rows below the baseline
    uint32_t bits = 0;     // offset of the glyph's first row in pixels_
  };
  int glyph_index(char32_t code_point) const;
  const Glyph* glyph_or_fallback(char32_t code_point) const;
  void clear();
  // With `glyphs` false, only the size and weight (false when the header does not tell them).
  bool parse(const uint8_t* bytes, std::size_t size, bool glyphs);

  int pixel_size_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  bool bold_ = false;
  std::vector<Glyph> glyphs_;
  // The ink, glyph after glyph: rows of (width + 7) / 8 bytes, most significant bit leftmost.
  std::vector<uint8_t> pixels_;
  // Code point → glyph index in pages of 256 code points (the high byte picks the page), only
  // the pages the font encodes; kNoGlyph where there is none.
  static constexpr uint16_t kNoGlyph = 0xFFFF;
  static constexpr uint16_t kNoPage = 0xFFFF;
  std::vector<uint16_t> page_of_high_byte_;  // 256 entries once loaded
  std::vector<uint16_t> code_to_glyph_;
  int fallback_ = -1;
};

// The strikes of one family in their native sizes, regular and bold. A folder's strikes are
// known by their headers at first and read whole when first picked, so a page draws its first
// frame having read only the strikes it shows. Safe to use from several threads.
class FontSet {
 public:
  // Adds one strike, read whole now; false (and a warning) when it does not load. The weight
  // comes from the file.
  bool add_font(const std::string& path);
  // Adds every .pcf strike in `dir` (in name order); returns how many it knows the size of.
  // The folder's kStrikeIndex, when there, gives the strikes it lists without opening them; the
  // others are known by their headers. One whose glyphs then turn out unreadable is left out
  // (with a warning) when first picked.
  int load_directory(const std::string& dir);
  static constexpr const char* kStrikeIndex = "strikes.txt";
  // The largest native size not above `pixel_size` in the wanted weight; the smallest one when
  // all are larger; the other weight when the wanted one is missing; nullptr when the set is empty.
  const BitmapFont* pick(int pixel_size, bool bold) const;
  // Native sizes of one weight, ascending.
  std::vector<int> sizes(bool bold) const;
  bool empty() const;

 private:
  struct Strike {
    std::string path;
    BitmapFont::Face face;
    std::unique_ptr<BitmapFont> font;  // null until first picked
    bool unreadable = false;
  };
  Strike* pick_weight(int pixel_size, bool bold) const;
  Strike* pick_readable(int pixel_size, bool bold) const;
  mutable std::mutex mutex_;
  mutable std::vector<Strike> strikes_;
};

}  // namespace sv
