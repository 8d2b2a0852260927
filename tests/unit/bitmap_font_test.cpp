/*
 * Checks the bitmap font from file bytes to pixels, along with the UTF-8 decoder and the set that
 * picks a strike by size and weight. The bundled strikes serve the tests of metrics, glyphs and
 * picking, while a small PCF writer produces the byte orders, bit orders, paddings and scan units
 * for the format test. Drawing is judged by rendering into an Image and comparing pixels or the
 * box around the ink. Damaged input is made by cutting or changing the bytes of a good file, in
 * memory or in a temporary folder. Tests that provoke or count warnings hold a QuietLog, which
 * takes over the global log sink while it lives.
 */
#include "engine/render/bitmap_font.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {
namespace {

const std::string FONT_DIR = std::string(SILLVANE_SOURCE_DIR) + "/assets/fonts/terminus";
// Kept in ascending order, because the list is compared directly with what FontSet::sizes()
// returns. Nine sizes in two weights make the 18 strikes expected from the folder.
const int NATIVE_SIZES[] = {12, 14, 16, 18, 20, 22, 24, 28, 32};

// Size 16 in bold gives ".../ter-u16b_unicode.pcf"; the regular weight has an n in place of the b.
std::string strike_path(int size, bool bold) {
  return FONT_DIR + format("/ter-u%d%c_unicode.pcf", size, bold ? 'b' : 'n');
}

// A file that cannot be opened gives an empty vector and no error, so a caller that goes on to
// index the bytes depends on the file being there.
std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Silences the expected warnings of failing loads.
class QuietLog {
 public:
  // The sink captures this, so the object must stay where it was made. Lines are appended without
  // a lock, which suits tests that log from a single thread.
  QuietLog() {
    set_log_sink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  // Clears the sink and does not bring back an earlier one, so a nested QuietLog would leave the
  // outer one deaf.
  ~QuietLog() { set_log_sink(nullptr); }
  std::vector<std::string> lines;
};

// Bounding box of the non-transparent pixels; width 0 when there are none.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 one past the end
  int width() const { return x1 - x0; }
};
// Starts inverted, with the minimum at the picture's size and the maximum at 0, so the first inked
// pixel sets all four edges. A lone pixel at (3, 2) gives x0 = 3, x1 = 4 and a width of 1.
Box ink_box(const Image& img) {
  Box b{img.width(), img.height(), 0, 0};
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.get_pixel_rgba8(x, y) != 0) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
      }
  // An inked pixel makes x1 at least 1, so 0 means that none was found and the inverted box must
  // not get out.
  if (b.x1 == 0) return Box{};
  return b;
}

// ---- the bundled Terminus strikes --------------------------------------------------------------

TEST(BitmapFontTerminus, EveryStrikeLoadsWithSaneMetrics) {
  for (int size : NATIVE_SIZES) {
    for (bool bold : {false, true}) {
      SCOPED_TRACE(strike_path(size, bold));
      BitmapFont font;
      ASSERT_TRUE(font.load(strike_path(size, bold)));
      EXPECT_EQ(font.pixel_size(), size);
      EXPECT_EQ(font.line_height(), size);
      EXPECT_EQ(font.ascent() + font.descent(), font.line_height());
      EXPECT_GT(font.ascent(), font.descent());
      EXPECT_GT(font.descent(), 0);
      EXPECT_EQ(font.is_bold(), bold);
      // Terminus is fixed-width, about half as wide as tall.
      const int w = font.advance('M');
      EXPECT_EQ(font.advance('i'), w);
      EXPECT_EQ(font.advance(U'Ж'), w);
      // Allows one pixel either way: 5 to 7 for the 12 px strike and 15 to 17 for the 32 px one.
      EXPECT_GE(w, size / 2 - 1);
      EXPECT_LE(w, size / 2 + 1);
    }
  }
}

TEST(BitmapFontTerminus, CoversTheFourLanguages) {
  const char* samples[] = {
      "Съешь же ещё этих мягких французских булок, да выпей чаю. ЁЖИК Щука Ъъ Ыы Ээ Юю Яя №",
      "The quick brown fox jumps over the lazy dog. 0123456789 \"'()[]{}<>:;,.!?-+*/=%&@#",
      "¿Dónde está el pingüino? ¡Añoranza! Á É Í Ó Ú Ü Ñ á é í ó ú ü ñ « » ª º €",
      "Pijamalı hasta yağız şoföre çabucak güvendi. İ ı Ğ ğ Ş ş Ç ç Ö ö Ü ü",
      "— – … · •",
  };
  for (bool bold : {false, true}) {
    BitmapFont font;
    ASSERT_TRUE(font.load(strike_path(16, bold)));
    for (const char* s : samples) {
      std::string_view text(s);
      std::size_t pos = 0;
      while (pos < text.size()) {
        // utf8_next moves pos past what it has read, which is what ends the loop.
        const char32_t cp = utf8_next(text, pos);
        EXPECT_TRUE(font.has_glyph(cp)) << "missing U+" << std::hex << static_cast<uint32_t>(cp) << " in " << s;
      }
    }
  }
}

TEST(BitmapFontTerminus, TurkishDottedAndDotlessIAreDistinctGlyphs) {
  BitmapFont font;
  ASSERT_TRUE(font.load(strike_path(16, true)));
  // Each picture has the same size and origin, so comparing two images compares just the glyphs.
  auto render = [&](const char* text) {
    Image img(16, 20);
    font.draw(img, 0, 0, text, Color::white());
    return img;
  };
  const Image i = render("i"), dotless = render("ı"), cap_i = render("I"), dotted_cap = render("İ");
  EXPECT_FALSE(i == dotless);
  EXPECT_FALSE(cap_i == dotted_cap);
  EXPECT_FALSE(i == cap_i);
  // The dotted capital carries ink above the plain capital.
  EXPECT_LT(ink_box(dotted_cap).y0, ink_box(cap_i).y0);
}

TEST(BitmapFontTerminus, MeasureMatchesWhereDrawPutsTheInk) {
  for (int size : {12, 24, 32}) {
    BitmapFont font;
    ASSERT_TRUE(font.load(strike_path(size, true)));
    for (const char* text : {"Hello", "Привет, мир", "¿Qué tal?", "Günaydın İstanbul", "W"}) {
      SCOPED_TRACE(format("%d px: %s", size, text));
      const int width = font.measure(text);
      // Leaves 10 pixels free on each side, so ink that strays outside the measured box lands in
      // the picture and fails the checks below, where a tight image would clip it away.
      Image img(width + 20, font.line_height() + 20);
      font.draw(img, 10, 10, text, Color::black());
      const Box box = ink_box(img);
      ASSERT_GT(box.width(), 0);
      EXPECT_GE(box.x0, 10);
      EXPECT_LE(box.x1, 10 + width);
      EXPECT_GE(box.y0, 10);
      EXPECT_LE(box.y1, 10 + font.line_height());
      // The ink spans nearly the measured width (each cell keeps only a pixel or two of margin).
      EXPECT_GE(box.width(), width - font.advance('M'));
    }
  }
}

TEST(BitmapFontTerminus, DrawIsTheSumOfItsCharacters) {
  BitmapFont font;
  ASSERT_TRUE(font.load(strike_path(14, false)));
  Image whole(80, 20), parts(80, 20);
  font.draw(whole, 2, 1, "Ağ ё", Color::white());
  int x = 2;
  // Each piece starts where the measure of the ones before it ends. The space draws nothing but
  // still has to move x, or the last letter would land a cell too early.
  for (const char* piece : {"A", "ğ", " ", "ё"}) {
    font.draw(parts, x, 1, piece, Color::white());
    x += font.measure(piece);
  }
  EXPECT_EQ(x - 2, font.measure("Ağ ё"));
  EXPECT_TRUE(whole == parts);
}

TEST(BitmapFontTerminus, LinesAndMeasureOfSeveralLines) {
  BitmapFont font;
  ASSERT_TRUE(font.load(strike_path(12, false)));
  EXPECT_EQ(font.measure(""), 0);
  // The width of several lines is that of the widest, here the four cells of "abcd".
  EXPECT_EQ(font.measure("ab\nabcd\nc"), font.measure("abcd"));
  Image one(60, 40), two(60, 40);
  font.draw(one, 0, font.line_height(), "xyz", Color::white());
  // A line break moves down by line_height() and back to the starting x, so this matches drawing
  // one line lower.
  font.draw(two, 0, 0, "\nxyz", Color::white());
  EXPECT_TRUE(one == two);
}

TEST(BitmapFontTerminus, BlendsWithTheColourAndClipsAtTheEdges) {
  BitmapFont font;
  ASSERT_TRUE(font.load(strike_path(16, true)));
  Image img(8, 8);
  img.fill(Color::white());
  // Half-transparent red over white, drawn mostly off the picture's top-left corner.
  font.draw(img, -4, -6, "█", Color(1, 0, 0, 0.5f));
  // The block is about 8 pixels wide and starts at x = -4, so it covers (0, 0) but ends near
  // column 4, well short of (7, 7).
  const Color ink = img.get_pixel(0, 0);
  EXPECT_NEAR(ink.r, 1.0f, 0.01f);
  // Half of the red's green, 0, and half of the white's, 1, make 0.5. Red stays 1 because both
  // colours have it in full.
  EXPECT_NEAR(ink.g, 0.5f, 0.01f);
  EXPECT_NEAR(ink.a, 1.0f, 0.01f);
  EXPECT_EQ(img.get_pixel_rgba8(7, 7), 0xFFFFFFFFu);  // untouched
  // A fully transparent colour changes nothing.
  Image clear(8, 8);
  font.draw(clear, 0, 0, "A", Color(1, 1, 1, 0));
  EXPECT_TRUE(clear == Image(8, 8));
}

TEST(BitmapFontTerminus, MissingCodePointsAndBadUtf8UseTheFallbackGlyph) {
  BitmapFont font;
  ASSERT_TRUE(font.load(strike_path(16, false)));
  // The comparisons below prove something only if the strike really lacks these two characters.
  ASSERT_FALSE(font.has_glyph(U'\U0001F331'));
  ASSERT_FALSE(font.has_glyph(U'中'));
  EXPECT_EQ(font.advance(U'\U0001F331'), font.advance('a'));
  auto render = [&](std::string_view text) {
    Image img(40, 20);
    font.draw(img, 0, 0, text, Color::white());
    return img;
  };
  const Image missing = render("\xF0\x9F\x8C\xB1");  // U+1F331
  EXPECT_GT(ink_box(missing).width(), 0);
  EXPECT_TRUE(missing == render("中"));
  EXPECT_TRUE(missing == render("\xFF"));           // a byte that never starts UTF-8
  // The letter and the two leftover bytes of a three-byte sequence take one cell each, three in
  // all.
  EXPECT_EQ(font.measure("a\xE2\x82"), 3 * font.advance('a'));  // truncated: one fallback per byte
  // Control characters other than the line break take no room and draw nothing.
  EXPECT_EQ(font.measure("a\tb\r"), font.measure("ab"));
}

// ---- UTF-8 decoding ----------------------------------------------------------------------------

TEST(Utf8Next, DecodesAndRejects) {
  struct Case {
    std::string bytes;
    std::vector<char32_t> code_points;
  };
  // A rejected sequence gives U+FFFD and uses up one byte, after which decoding starts again at
  // the next. So the two bytes of the overlong slash give two of them, while "\xC3(" gives one and
  // then the parenthesis, which must not be swallowed.
  const Case cases[] = {
      {"A", {U'A'}},
      {"ñ", {0xF1}},
      {"Ж", {0x416}},
      {"€", {0x20AC}},
      {"\xF0\x9F\x8C\xB1", {0x1F331}},
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},          // overlong '/'
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
      {"\xE2\x82", {0xFFFD, 0xFFFD}},          // truncated
      {"\xC3(", {0xFFFD, U'('}},               // continuation missing
      {"\x80z", {0xFFFD, U'z'}},               // stray continuation
  };
  for (const auto& c : cases) {
    std::vector<char32_t> got;
    std::size_t pos = 0;
    while (pos < c.bytes.size()) got.push_back(utf8_next(c.bytes, pos));
    // The distance from the start of the array is the case's index, which is easier to read in a
    // failure than the raw bytes.
    EXPECT_EQ(got, c.code_points) << "bytes of case " << (&c - cases);
  }
}

// ---- malformed files ---------------------------------------------------------------------------

TEST(BitmapFontMalformed, TruncatedOrCorruptFilesFailCleanly) {
  QuietLog quiet;
  const std::vector<uint8_t> good = read_bytes(strike_path(12, false));
  // Guards against an empty or stunted read, with which the cuts and byte positions below would
  // mean nothing.
  ASSERT_GT(good.size(), 1000u);
  BitmapFont font;
  // Shows that the uncut bytes load, and leaves the font full, so the first failing cut also has
  // to clear what was loaded before.
  ASSERT_TRUE(font.load_from_memory(good.data(), good.size()));

  // Every cut that loses part of a table the loader needs must fail, never crash.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{8}, std::size_t{40}, std::size_t{200},
                          good.size() / 3, good.size() / 2, good.size() / 10 * 9}) {
    EXPECT_FALSE(font.load_from_memory(good.data(), cut)) << "cut at " << cut;
    EXPECT_FALSE(font.is_loaded());
    EXPECT_EQ(font.measure("abc"), 0);
  }
  // A coarser sweep over the whole file. The result is ignored, since what counts here is getting
  // through without a crash.
  for (std::size_t cut = 0; cut < good.size(); cut += 997) font.load_from_memory(good.data(), cut);

  // Scrambling the table of contents or a table's header never crashes (it may still load).
  for (std::size_t at = 4; at < 8 + 16 * 9; ++at) {
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
      // A fresh copy each time, so exactly one byte differs from the good file.
      std::vector<uint8_t> bad = good;
      bad[at] = value;
      // Changed data that still loads may carry odd offsets or sizes which matter only when glyphs
      // are used, so drawing and measuring are tried as well.
      if (font.load_from_memory(bad.data(), bad.size())) {
        Image img(64, 16);
        font.draw(img, 0, 0, "Aж¿ğ", Color::white());
        font.measure("Aж¿ğ");
      }
    }
  }

  std::vector<uint8_t> wrong_magic = good;
  // The magic is the byte 1 followed by "fcp"; this spoils its second byte and leaves the rest of
  // the file sound.
  wrong_magic[1] = 'g';
  EXPECT_FALSE(font.load_from_memory(wrong_magic.data(), wrong_magic.size()));
  EXPECT_FALSE(font.load_from_memory(nullptr, 0));
  EXPECT_FALSE(font.load(FONT_DIR + "/no-such-font.pcf"));
  EXPECT_FALSE(font.load(FONT_DIR)) << "a folder opens but cannot be read";
  EXPECT_FALSE(quiet.lines.empty());
  // A failed load leaves an empty font that still answers and draws nothing.
  Image img(8, 8);
  font.draw(img, 0, 0, "A", Color::white());
  EXPECT_TRUE(img == Image(8, 8));
  EXPECT_EQ(font.line_height(), 0);
}

// ---- every format variant, from a font written here --------------------------------------------

// Writes a three-glyph PCF ('?', 'A', 'Ж'; 10 × 5 px) in the requested layout.
struct PcfLayout {
  // Sets the order of the numbers inside the tables as well as that of the bitmap bytes. The file
  // header and each table's leading format word stay least significant byte first.
  bool msb_bytes;
  // True when the leftmost pixel is the highest bit of its byte.
  bool msb_bits;
  int pad_shift;   // rows padded to 1 << pad_shift bytes
  // Must not exceed pad_shift, so that a row always holds a whole number of scan units.
  int unit_shift;  // scan unit 1 << unit_shift bytes
  bool compressed_metrics;
};

// An uneven pattern that differs by glyph, so mirrored, shifted or swapped bits show up. Pixel (3,
// 0) is set for glyph 0, as 21 % 5 is 1, and clear for glyph 1, as 22 % 5 is 2.
bool test_pixel(int glyph, int x, int y) { return (x * 7 + y * 3 + glyph) % 5 < 2; }
// Width, ascent and descent of the ink. Ten pixels need more than one byte per row, without which
// byte order and padding could not go wrong.
constexpr int GW = 10, GA = 4, GD = 1;

// Builds the four tables one by one, each beginning with its own format word, and then joins them
// behind a file header and a table of contents that gives each one's type, format, size and
// offset.
std::vector<uint8_t> write_pcf(const PcfLayout& layout) {
  // Bits 0 and 1 hold the padding, bit 2 the byte order, bit 3 the bit order, and the scan unit
  // starts at bit 4. Most significant first in both orders, with 4-byte padding and 1-byte units,
  // gives 4 + 8 + 2 = 14.
  const uint32_t format = (layout.msb_bytes ? 4u : 0u) | (layout.msb_bits ? 8u : 0u) |
                          static_cast<uint32_t>(layout.pad_shift) |
                          static_cast<uint32_t>(layout.unit_shift) << 4;
  struct Table {
    uint32_t type, format;
    std::vector<uint8_t> bytes;
  };
  // Appends the low n bytes of v. 0x416 in two bytes comes out as 04 16 when big and as 16 04
  // otherwise.
  auto put = [&](std::vector<uint8_t>& out, uint32_t v, int n, bool big) {
    for (int i = 0; i < n; ++i) {
      int shift = big ? (n - 1 - i) * 8 : i * 8;
      out.push_back(static_cast<uint8_t>(v >> shift));
    }
  };
  // The format word tells a reader which byte order the rest of the table has, so it is itself
  // written least significant byte first in every layout.
  auto start = [&](uint32_t fmt) {
    std::vector<uint8_t> t;
    put(t, fmt, 4, false);
    return t;
  };
  const bool big = layout.msb_bytes;
  std::vector<Table> tables;

  // Metrics.
  const uint32_t metrics_format = format | (layout.compressed_metrics ? 0x100u : 0u);
  std::vector<uint8_t> metrics = start(metrics_format);
  if (layout.compressed_metrics) {
    // The compressed form has a 2-byte glyph count and then one byte per value, stored with 0x80
    // added: a width of 10 becomes 0x8A.
    put(metrics, 3, 2, big);
    for (int g = 0; g < 3; ++g)
      for (int v : {0, GW, GW + 1, GA, GD}) metrics.push_back(static_cast<uint8_t>(v + 0x80));
  } else {
    put(metrics, 3, 4, big);
    for (int g = 0; g < 3; ++g) {
      // Left bearing, right bearing, advance, ascent and descent. The advance is GW + 1 = 11, one
      // pixel more than the ink.
      for (int v : {0, GW, GW + 1, GA, GD}) put(metrics, static_cast<uint32_t>(v), 2, big);
      // The sixth field, the attributes, fills each full metric up to 12 bytes; without it the
      // glyphs after the first would be read from the wrong place.
      put(metrics, 0, 2, big);
    }
  }
  tables.push_back({1u << 2, metrics_format, metrics});

  // Bitmaps: built most-significant-bit first, natural byte order, then put into the layout.
  const int pad = 1 << layout.pad_shift;
  const int unit = 1 << layout.unit_shift;
  // Rounds the 10 bits of a row up to whole padding units: 2 bytes for a padding of 1 or 2, 4 for
  // 4 and 8 for 8.
  const int row_bytes = (GW + pad * 8 - 1) / (pad * 8) * pad;
  std::vector<uint8_t> data;
  std::vector<uint32_t> offsets;
  for (int g = 0; g < 3; ++g) {
    // Where the glyph begins within the bitmap data. With 4-byte rows and five rows a glyph the
    // offsets are 0, 20 and 40.
    offsets.push_back(static_cast<uint32_t>(data.size()));
    for (int y = 0; y < GA + GD; ++y) {
      std::vector<uint8_t> row(static_cast<std::size_t>(row_bytes), 0);
      for (int x = 0; x < GW; ++x)
        if (test_pixel(g, x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      data.insert(data.end(), row.begin(), row.end());
    }
  }
  if (!layout.msb_bits)
    for (auto& b : data) {
      uint8_t r = 0;
      // Mirrors the byte: bit i moves to 7 - i, so 0x80 becomes 0x01.
      for (int i = 0; i < 8; ++i) r |= static_cast<uint8_t>(((b >> i) & 1) << (7 - i));
      b = r;
    }
  // Bytes change places within a scan unit only when byte order and bit order disagree. With
  // 1-byte units the reversal does nothing, and since a row is made of whole units it never mixes
  // two rows.
  if (layout.msb_bytes != layout.msb_bits)
    for (std::size_t i = 0; i + unit <= data.size(); i += unit) std::reverse(&data[i], &data[i] + unit);
  std::vector<uint8_t> bitmaps = start(format);
  put(bitmaps, 3, 4, big);
  for (uint32_t o : offsets) put(bitmaps, o, 4, big);
  // The table has four size fields, one for each possible padding. Just the one for the padding in
  // use is filled in, and the others are 0.
  for (int i = 0; i < 4; ++i) put(bitmaps, i == layout.pad_shift ? static_cast<uint32_t>(data.size()) : 0, 4, big);
  bitmaps.insert(bitmaps.end(), data.begin(), data.end());
  tables.push_back({1u << 3, format, bitmaps});

  // Encodings: bytes 0x00–0x04 high, 0x00–0xFF low; default '?'.
  std::vector<uint8_t> enc = start(format);
  // First and last low byte, first and last high byte, then the default character, whose glyph
  // stands in for missing ones.
  for (uint32_t v : {0u, 255u, 0u, 4u, static_cast<uint32_t>('?')}) put(enc, v, 2, big);
  for (uint32_t code = 0; code < 5 * 256; ++code) {
    // The position in the list is high byte * 256 + low byte, so 0x416 sits in row 4, column 22.
    // 0xFFFF marks a code without a glyph.
    uint32_t index = code == '?' ? 0 : code == 'A' ? 1 : code == 0x416 ? 2 : 0xFFFF;
    put(enc, index, 2, big);
  }
  tables.push_back({1u << 5, format, enc});

  // Accelerators: ascent and descent.
  std::vector<uint8_t> accel = start(format);
  // Eight bytes of flags come before the ascent. They may all stay 0, as the reader is after the
  // two heights that follow.
  for (int i = 0; i < 8; ++i) accel.push_back(0);
  put(accel, GA, 4, big);
  put(accel, GD, 4, big);
  put(accel, 0, 4, big);
  // Room for the smallest and the largest metrics, 12 bytes each.
  for (int i = 0; i < 24; ++i) accel.push_back(0);
  tables.push_back({1u << 1, format, accel});

  std::vector<uint8_t> file = {1, 'f', 'c', 'p'};
  put(file, static_cast<uint32_t>(tables.size()), 4, false);
  // The first table follows the header and the entries directly: 8 + 16 * 4 = 72. Each later
  // offset adds the sizes of the tables before it, so the bodies must be written in the same order
  // as the entries.
  uint32_t offset = static_cast<uint32_t>(8 + 16 * tables.size());
  for (const auto& t : tables) {
    put(file, t.type, 4, false);
    put(file, t.format, 4, false);
    put(file, static_cast<uint32_t>(t.bytes.size()), 4, false);
    put(file, offset, 4, false);
    offset += static_cast<uint32_t>(t.bytes.size());
  }
  for (const auto& t : tables) file.insert(file.end(), t.bytes.begin(), t.bytes.end());
  return file;
}

TEST(BitmapFontFormats, EveryByteOrderBitOrderPaddingAndScanUnit) {
  for (bool msb_bytes : {false, true})
    for (bool msb_bits : {false, true})
      for (int pad_shift = 0; pad_shift < 4; ++pad_shift)
        for (int unit_shift = 0; unit_shift <= pad_shift; ++unit_shift)
          for (bool compressed : {false, true}) {
            // Ten pairs of padding and scan unit, two byte orders, two bit orders and two kinds of
            // metrics make 80 files.
            const PcfLayout layout{msb_bytes, msb_bits, pad_shift, unit_shift, compressed};
            SCOPED_TRACE(format("bytes %s, bits %s, pad %d, unit %d, %s metrics", msb_bytes ? "MSB" : "LSB",
                                msb_bits ? "MSB" : "LSB", 1 << pad_shift, 1 << unit_shift,
                                compressed ? "compressed" : "full"));
            const std::vector<uint8_t> file = write_pcf(layout);
            BitmapFont font;
            ASSERT_TRUE(font.load_from_memory(file.data(), file.size()));
            EXPECT_EQ(font.ascent(), GA);
            EXPECT_EQ(font.descent(), GD);
            EXPECT_EQ(font.pixel_size(), GA + GD);  // no properties: ascent + descent
            EXPECT_EQ(font.measure("AЖ"), 2 * (GW + 1));
            Image img(2 * (GW + 1) + GW + 1, GA + GD);
            font.draw(img, 0, 0, "AЖ€", Color::white());  // '€' is missing: the '?' glyph
            // Gathered into one flag, so a broken layout reports a single failure and not one for
            // each of its 165 pixels.
            bool all_match = true;
            for (int cell = 0; cell < 3; ++cell) {
              // Glyphs are numbered as written: '?' is 0, 'A' is 1 and 'Ж' is 2. The third cell
              // shows the missing '€' and so expects 0.
              const int glyph = cell == 0 ? 1 : cell == 1 ? 2 : 0;
              for (int y = 0; y < GA + GD; ++y)
                for (int x = 0; x < GW + 1; ++x) {
                  // The eleventh column of each cell lies beyond the ink and has to stay empty.
                  const bool expect = x < GW && test_pixel(glyph, x, y);
                  const bool got = img.get_pixel_rgba8(cell * (GW + 1) + x, y) != 0;
                  all_match = all_match && expect == got;
                }
            }
            EXPECT_TRUE(all_match);
          }
}

// ---- FontSet -----------------------------------------------------------------------------------

TEST(FontSet, PicksTheLargestNativeSizeNotAboveTheRequest) {
  FontSet set;
  ASSERT_EQ(set.load_directory(FONT_DIR), 18);
  EXPECT_EQ(set.sizes(true), std::vector<int>(std::begin(NATIVE_SIZES), std::end(NATIVE_SIZES)));
  EXPECT_EQ(set.sizes(false), set.sizes(true));
  struct Case {
    int requested;
    int expected;
  };
  // UI text is 2 or 3 canvas pixels × a scale of 4–12: 8 … 36 px.
  const Case cases[] = {{8, 12}, {11, 12}, {12, 12}, {13, 12}, {15, 14}, {16, 16}, {21, 20},
                        {23, 22}, {27, 24}, {30, 28}, {33, 32}, {36, 32}, {200, 32}};
  for (bool bold : {false, true}) {
    for (const auto& c : cases) {
      // A request for 27 gets 24 although 28 is nearer, because text must not come out larger than
      // asked. Below 12 there is nothing smaller, so the smallest strike is used.
      const BitmapFont* f = set.pick(c.requested, bold);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->pixel_size(), c.expected) << "requested " << c.requested;
      EXPECT_EQ(f->is_bold(), bold);
    }
  }
}

TEST(FontSet, FallsBackToTheOtherWeightAndAnswersWhenEmpty) {
  QuietLog quiet;
  FontSet set;
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(set.pick(16, true), nullptr);
  EXPECT_FALSE(set.add_font(FONT_DIR + "/missing.pcf"));
  EXPECT_EQ(set.load_directory(FONT_DIR + "/no-such-folder"), 0);
  ASSERT_TRUE(set.add_font(strike_path(20, false)));
  ASSERT_TRUE(set.add_font(strike_path(14, false)));
  // No bold strike is present, so the regular ones are searched by the same size rule: 20 is above
  // 18, which leaves 14.
  const BitmapFont* f = set.pick(18, true);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->pixel_size(), 14);
  EXPECT_FALSE(f->is_bold());
  // Lending a regular strike to a bold request must not make it count as a bold size.
  EXPECT_TRUE(set.sizes(true).empty());
}

TEST(FontSet, AStrikeIsKnownByItsHeaderAndOneWhoseGlyphsFailGivesWayToTheNextBest) {
  // The header alone tells each shipped strike's size and weight as a whole load does.
  for (int size : NATIVE_SIZES) {
    for (bool bold : {false, true}) {
      BitmapFont whole;
      ASSERT_TRUE(whole.load(strike_path(size, bold)));
      const std::optional<BitmapFont::Face> face = BitmapFont::read_face(strike_path(size, bold));
      ASSERT_TRUE(face.has_value()) << strike_path(size, bold);
      EXPECT_EQ(face->pixel_size, whole.pixel_size());
      EXPECT_EQ(face->bold, whole.is_bold());
    }
  }

  // A 16 px strike with a sound header but a broken bitmap table (its glyph count no longer
  // matches the metrics), beside a sound 14 px one.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / format("sillvane_fontset_%d", ::getpid());
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // folder.
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> broken = read_bytes(strike_path(16, false));
  const auto i32 = [&](std::size_t at) {
    return static_cast<int32_t>(broken[at] | broken[at + 1] << 8 | broken[at + 2] << 16 | broken[at + 3] << 24);
  };
  // The table count stands at byte 4 and the entries of 16 bytes begin at byte 8, so the third one
  // is at 40.
  for (int t = 0; t < i32(4); ++t) {
    const std::size_t entry = 8 + 16 * static_cast<std::size_t>(t);
    if (i32(entry) != 1 << 3) continue;  // the bitmaps
    // The entry's last field is the table's offset. The 4 added skips the table's format word and
    // lands on its glyph count.
    const std::size_t count_at = static_cast<std::size_t>(i32(entry + 12)) + 4;
    // Flipping bits in all four bytes changes the count whatever the byte order, while the other
    // tables stay as they were.
    for (int b = 0; b < 4; ++b) broken[count_at + b] ^= 0x55;
  }
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // folder is loaded.
  std::ofstream(dir / "ter-u16n_unicode.pcf", std::ios::binary).write(reinterpret_cast<const char*>(broken.data()),
                                                                         static_cast<std::streamsize>(broken.size()));
  std::filesystem::copy_file(strike_path(14, false), dir / "ter-u14n_unicode.pcf");

  QuietLog quiet;
  FontSet set;
  // Both strikes are counted and nothing is logged, since the damage lies in the glyphs and these
  // are not read until a strike is picked.
  EXPECT_EQ(set.load_directory(dir.string()), 2);
  EXPECT_EQ(set.sizes(false), (std::vector<int>{14, 16}));
  EXPECT_TRUE(quiet.lines.empty());
  const BitmapFont* f = set.pick(16, false);
  ASSERT_NE(f, nullptr);
  // Picking reads the 16 px strike, fails, drops it from the set with one warning and goes on to
  // the next size down.
  EXPECT_EQ(f->pixel_size(), 14);
  EXPECT_TRUE(f->is_loaded());
  EXPECT_EQ(set.sizes(false), std::vector<int>{14});
  EXPECT_EQ(quiet.lines.size(), 1u);
  EXPECT_EQ(set.pick(16, false), f);  // the same strike, read once
  std::filesystem::remove_all(dir);
}

TEST(FontSet, AStrikeFirstPickedFromSeveralThreadsAtOnceIsReadOnce) {
  FontSet set;
  ASSERT_EQ(set.load_directory(FONT_DIR), 18);
  constexpr int kThreads = 6;
  // Sized before the threads start, and each thread writes to its own slot, so the results need no
  // lock.
  std::vector<const BitmapFont*> picked(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] { picked[static_cast<std::size_t>(i)] = set.pick(i % 2 ? 16 : 17, true); });
  // All threads must be done before their slots are read, and nothing has picked this strike
  // earlier in the test, so they compete for its first load.
  for (auto& th : threads) th.join();
  const BitmapFont* f = set.pick(16, true);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->is_loaded());
  EXPECT_EQ(f->pixel_size(), 16);
  EXPECT_TRUE(f->is_bold());
  // Requests for 16 and 17 both lead to the 16 px strike, so each thread must have been given the
  // same object.
  for (const BitmapFont* p : picked) EXPECT_EQ(p, f) << "one strike, read once, for every thread";
}

TEST(FontSet, TheShippedStrikeIndexListsEveryStrikeAsItsHeaderGivesIt) {
  std::ifstream in(FONT_DIR + "/" + FontSet::kStrikeIndex);
  ASSERT_TRUE(in) << "the game reads the index at start-up instead of 18 headers";
  std::set<std::string> listed;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with # carry no strike.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, weight;
    int size = 0;
    // A line holds a file name, a pixel size and a weight, such as "ter-u12n_unicode.pcf 12
    // regular".
    ASSERT_TRUE(fields >> name >> size >> weight) << line;
    const std::optional<BitmapFont::Face> face = BitmapFont::read_face(FONT_DIR + "/" + name);
    ASSERT_TRUE(face.has_value()) << line;
    EXPECT_EQ(size, face->pixel_size) << line;
    EXPECT_EQ(weight, face->bold ? "bold" : "regular") << line;
    listed.insert(name);
  }
  std::set<std::string> strikes;
  for (const auto& entry : std::filesystem::directory_iterator(FONT_DIR))
    if (entry.path().extension() == ".pcf") strikes.insert(entry.path().filename().string());
  // Comparing the sets also catches a strike that was added to the folder but not to the index.
  EXPECT_EQ(listed, strikes);
}

TEST(FontSet, AStrikeTheIndexDoesNotListIsKnownByItsHeader) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / format("sillvane_fontindex_%d", ::getpid());
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(strike_path(12, false), dir / "ter-u12n_unicode.pcf");
  std::filesystem::copy_file(strike_path(14, true), dir / "ter-u14b_unicode.pcf");
  // Listed: the 12 px one, a line that says nothing readable, and a file that is not there.
  std::ofstream(dir / FontSet::kStrikeIndex) << "# sizes\nter-u12n_unicode.pcf 12 regular\nter-u14b_unicode.pcf big\n"
                                             << "ter-u16n_unicode.pcf 16 regular\n";
  QuietLog quiet;
  FontSet set;
  // The bold 14 px strike has "big" for a size, so its own header has to supply it. The listed 16
  // px file does not exist and is left out without a warning.
  EXPECT_EQ(set.load_directory(dir.string()), 2);
  EXPECT_EQ(set.sizes(false), std::vector<int>{12});
  EXPECT_EQ(set.sizes(true), std::vector<int>{14});
  // Picking reads the glyphs too, which shows that entries from the index and from a header both
  // lead to a usable font.
  const BitmapFont* bold = set.pick(14, true);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->pixel_size(), 14);
  EXPECT_TRUE(bold->is_bold());
  const BitmapFont* regular = set.pick(12, false);
  ASSERT_NE(regular, nullptr);
  EXPECT_TRUE(regular->is_loaded());
  EXPECT_EQ(regular->pixel_size(), 12);
  EXPECT_TRUE(quiet.lines.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sv
