/*
 * Decodes PCF bitmap fonts into packed one-bit glyphs and draws or measures UTF-8 text with them.
 * A parse fills the glyph list, one shared pixel buffer and a two-level code-to-glyph map; drawing
 * and measuring then walk the text through the same decoder and glyph lookup, so their widths
 * agree. A font set keeps a list of strikes known at first by size and weight alone, and reads a
 * strike's glyphs when a request first lands on it. The strike list, including that late loading,
 * is guarded by one mutex.
 */
#include "engine/render/bitmap_font.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <span>

#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/core/strings.h"

namespace sv {

// Decodes the code point at `pos` and moves `pos` past it; `pos` must be inside the text. Any
// fault yields U+FFFD and moves one byte only, so decoding picks up again at the next possible
// start and a caller's loop always ends. The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
char32_t utf8_next(std::string_view text, std::size_t& pos) {
  constexpr char32_t BAD = 0xFFFD;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra;
  char32_t cp;
  // The smallest code point that needs this sequence length; anything lower is an overlong form
  // and is refused below, as C0 80 is for zero.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return BAD;
  }
  // The last byte needed is at `pos + extra`. A sequence cut off by the end of the text gives one
  // U+FFFD for each byte left: E2 82 at the end gives two.
  if (pos + extra >= text.size()) {
    ++pos;
    return BAD;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return BAD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Surrogate halves and values above 0x10FFFF fit the bit pattern but are not characters.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return BAD;
  }
  pos += extra + 1;
  return cp;
}

namespace {

// PCF table types and format bits (X11 pcf.h).
constexpr uint32_t PCF_PROPERTIES = 1u << 0;
constexpr uint32_t PCF_ACCELERATORS = 1u << 1;
constexpr uint32_t PCF_METRICS = 1u << 2;
constexpr uint32_t PCF_BITMAPS = 1u << 3;
constexpr uint32_t PCF_BDF_ENCODINGS = 1u << 5;
constexpr uint32_t PCF_BDF_ACCELERATORS = 1u << 8;

// The bits above the low byte choose the table's variant; the low byte holds the padding, byte
// order, bit order and scan unit taken apart below.
constexpr uint32_t PCF_FORMAT_MASK = 0xFFFFFF00u;
constexpr uint32_t PCF_COMPRESSED_METRICS = 0x00000100u;
constexpr uint32_t PCF_GLYPH_PAD_MASK = 3u;
constexpr uint32_t PCF_BYTE_MASK = 1u << 2;  // set: most significant byte first
constexpr uint32_t PCF_BIT_MASK = 1u << 3;   // set: most significant bit first
constexpr uint32_t PCF_SCAN_UNIT_SHIFT = 4;

// Limits that no real pixel font comes near; they keep a hostile file from asking for gigabytes.
constexpr int MAX_GLYPH_SIDE = 1024;
// Counts width times height summed over the glyphs. Several glyphs may point at the same bitmap
// bytes and each gets its own copy, so the file's size alone does not bound the result.
constexpr uint64_t MAX_TOTAL_PIXELS = 64ull << 20;

// Bounds-checked reads from one table; any read past its end sets `failed` and returns 0.
class TableReader {
 public:
  TableReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Stays set once raised, so a caller may make a run of reads and test it once before using the
  // values.
  bool failed = false;

  // Every table opens with its format word, always least significant byte first.
  uint32_t read_format() {
    // With no format bits set, big() is false, whatever order the table itself then declares for
    // the reads that follow.
    format_ = 0;  // little-endian for this one read
    format_ = static_cast<uint32_t>(i32());
    return format_;
  }
  uint8_t u8() {
    if (!need(1)) return 0;
    return data_[pos_++];
  }
  // The result is signed; callers cast it back to uint16_t where the field is a count or a code.
  int16_t i16() {
    if (!need(2)) return 0;
    uint16_t v = big() ? static_cast<uint16_t>(data_[pos_] << 8 | data_[pos_ + 1])
                       : static_cast<uint16_t>(data_[pos_ + 1] << 8 | data_[pos_]);
    pos_ += 2;
    return static_cast<int16_t>(v);
  }
  int32_t i32() {
    if (!need(4)) return 0;
    const uint8_t* p = data_ + pos_;
    // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more
    // shifted as an int would run into the sign bit.
    uint32_t v = big() ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                       : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
    pos_ += 4;
    return static_cast<int32_t>(v);
  }
  void skip(std::size_t n) {
    if (need(n)) pos_ += n;
  }
  // `pos_` never passes `size_`, so the subtraction cannot wrap, while `pos_ + n` could for a huge
  // `n`.
  bool need(std::size_t n) {
    if (failed || n > size_ - pos_) {
      failed = true;
      return false;
    }
    return true;
  }
  std::size_t pos() const { return pos_; }
  std::size_t remaining() const { return size_ - pos_; }
  const uint8_t* here() const { return data_ + pos_; }
  uint32_t format() const { return format_; }

 private:
  bool big() const { return (format_ & PCF_BYTE_MASK) != 0; }
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  uint32_t format_ = 0;
};

// One table as the contents list it; in parse() the size is already cut to what the file holds,
// and the offset counts from the start of the file.
struct TocEntry {
  uint32_t type = 0;
  uint32_t format = 0;
  std::size_t size = 0;
  std::size_t offset = 0;
};

// The bitmap is `right - left` wide and `ascent + descent` high; `width` is how far the pen moves,
// which may differ from the bitmap's width.
struct Metric {
  int left = 0, right = 0, width = 0, ascent = 0, descent = 0;
};

// Reads one record: five bytes biased by 0x80 when compressed (0x85 is 5, 0x7E is -2), else six
// 16-bit values. A short table gives meaningless numbers here, so the caller checks `failed` after
// the run.
Metric read_metric(TableReader& r, bool compressed) {
  Metric m;
  if (compressed) {
    m.left = static_cast<int>(r.u8()) - 0x80;
    m.right = static_cast<int>(r.u8()) - 0x80;
    m.width = static_cast<int>(r.u8()) - 0x80;
    m.ascent = static_cast<int>(r.u8()) - 0x80;
    m.descent = static_cast<int>(r.u8()) - 0x80;
  } else {
    m.left = r.i16();
    m.right = r.i16();
    m.width = r.i16();
    m.ascent = r.i16();
    m.descent = r.i16();
    // Not used, but it must be read so that the next record starts in the right place.
    r.i16();  // attributes
  }
  return m;
}

// Mirrors a byte by swapping its halves, then pairs, then single bits: 0x01 becomes 0x10, 0x40 and
// at last 0x80.
uint8_t reverse_bits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  b = static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
  return b;
}

// Newline counts as a control too, so draw() and measure() test for it before they come here.
bool is_control(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

}  // namespace

void BitmapFont::clear() {
  pixel_size_ = ascent_ = descent_ = 0;
  bold_ = false;
  glyphs_.clear();
  pixels_.clear();
  page_of_high_byte_.clear();
  code_to_glyph_.clear();
  fallback_ = -1;
}

// Replaces whatever the font held. After a failure the font is empty, not the earlier one, and the
// reason has been logged.
bool BitmapFont::load(const std::string& path) {
  std::optional<std::string> bytes = read_file(path);
  if (!bytes) {
    clear();
    log_warning(format("BitmapFont: could not read %s", path.c_str()));
    return false;
  }
  if (!load_from_memory(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())) {
    log_warning(format("BitmapFont: %s is not a readable PCF font", path.c_str()));
    return false;
  }
  return true;
}

// The full parse, glyphs included; unlike load() it logs nothing on failure.
bool BitmapFont::load_from_memory(const uint8_t* bytes, std::size_t size) { return parse(bytes, size, true); }

std::optional<BitmapFont::Face> BitmapFont::read_face(const std::string& path) {
  // The table of contents, then only the tables that name the size and weight; the rest of the
  // buffer stays zero and is never read. Plain stdio: a folder of strikes is read at start-up.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in || std::fseek(in.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long file_size = std::ftell(in.get());
  if (file_size < 8 || file_size > (64l << 20)) return std::nullopt;
  // Zeroed in one memset (a byte vector's fill is a loop in the browser build's start-up code).
  const std::size_t size = static_cast<std::size_t>(file_size);
  const std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]());
  uint8_t* const bytes = buffer.get();
  const auto fill = [&](std::size_t offset, std::size_t n) {
    // Cuts the range to the file: one that starts past the end becomes empty and counts as
    // success, and one that runs over is shortened.
    n = std::min<std::size_t>(n, size - std::min(offset, size));
    if (n == 0) return true;
    return std::fseek(in.get(), static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(bytes + offset, 1, n, in.get()) == n;
  };
  if (!fill(0, 8)) return std::nullopt;
  TableReader head(bytes + 4, 4);
  const int32_t count = head.i32();
  // Each entry of the contents is 16 bytes, so at most 1024 bytes are read here.
  if (count <= 0 || count > 64 || !fill(8, static_cast<std::size_t>(count) * 16)) return std::nullopt;
  TableReader toc(bytes + 8, size - 8);
  for (int i = 0; i < count; ++i) {
    const uint32_t type = static_cast<uint32_t>(toc.i32());
    toc.i32();
    const uint32_t tsize = static_cast<uint32_t>(toc.i32());
    const uint32_t toff = static_cast<uint32_t>(toc.i32());
    // Accelerators give the height that serves as the default size; properties may replace it and
    // give the weight.
    if (type == PCF_PROPERTIES || type == PCF_ACCELERATORS || type == PCF_BDF_ACCELERATORS) fill(toff, tsize);
  }
  BitmapFont font;
  // Fails as well when the accelerators are missing or give no height, since only the glyphs could
  // then tell; load_directory() answers that with a full load.
  if (toc.failed || !font.parse(bytes, size, false)) return std::nullopt;
  return Face{font.pixel_size_, font.bold_};
}

// Reads a whole font, or with `glyphs` false just its size and weight, in which case the metric,
// bitmap and encoding tables need only be listed. The order matters: bitmaps need the metrics,
// encodings are checked against the finished glyph list, and the fallback needs the encodings.
// With `glyphs` true, each failure leaves the font cleared.
bool BitmapFont::parse(const uint8_t* bytes, std::size_t size, bool glyphs) {
  clear();
  if (bytes == nullptr || size < 8 || bytes[0] != 1 || bytes[1] != 'f' || bytes[2] != 'c' ||
      bytes[3] != 'p')
    return false;

  // Table of contents after the magic: always least significant byte first.
  TableReader head(bytes + 4, size - 4);
  const int32_t count = head.i32();
  if (count <= 0 || count > 64 || head.remaining() < static_cast<std::size_t>(count) * 16) return false;
  std::vector<TocEntry> tables;
  for (int i = 0; i < count; ++i) {
    TocEntry e;
    e.type = static_cast<uint32_t>(head.i32());
    e.format = static_cast<uint32_t>(head.i32());
    // Goes through uint32_t so that a value with its top bit set stays a large positive number
    // instead of turning negative and passing the test below.
    const int64_t tsize = static_cast<uint32_t>(head.i32());
    const int64_t toff = static_cast<uint32_t>(head.i32());
    // bdftopcf always records the accelerators as 100 bytes, so the last table may claim more
    // than the file holds: keep what is there and let the table's own reads check the rest.
    if (toff > static_cast<int64_t>(size)) return false;
    // In a file of 5000 bytes, a table at 4950 that claims 100 bytes gets a size of 50.
    e.size = static_cast<std::size_t>(std::min<int64_t>(tsize, static_cast<int64_t>(size) - toff));
    e.offset = static_cast<std::size_t>(toff);
    tables.push_back(e);
  }
  auto find = [&](uint32_t type) -> const TocEntry* {
    for (const auto& t : tables)
      if (t.type == type) return &t;
    return nullptr;
  };
  auto reader = [&](const TocEntry& e) { return TableReader(bytes + e.offset, e.size); };

  const TocEntry* metrics_entry = find(PCF_METRICS);
  const TocEntry* bitmaps_entry = find(PCF_BITMAPS);
  const TocEntry* encodings_entry = find(PCF_BDF_ENCODINGS);
  if (!metrics_entry || !bitmaps_entry || !encodings_entry) return false;

  // Metrics.
  std::vector<Metric> metrics;
  if (glyphs) {
    TableReader r = reader(*metrics_entry);
    const uint32_t fmt = r.read_format();
    const bool compressed = (fmt & PCF_FORMAT_MASK) == PCF_COMPRESSED_METRICS;
    // The compressed count is a 16-bit unsigned value; without the cast, 40000 glyphs would read
    // as a negative number.
    const int64_t n = compressed ? static_cast<uint16_t>(r.i16()) : r.i32();
    const std::size_t each = compressed ? 5 : 12;
    // Tested before the resize, so a false count cannot ask for more records than the table has
    // bytes for.
    if (r.failed || n <= 0 || static_cast<uint64_t>(n) * each > r.remaining()) return false;
    metrics.resize(static_cast<std::size_t>(n));
    for (Metric& m : metrics) m = read_metric(r, compressed);
    if (r.failed) return false;
  }

  // Bitmaps: rows padded to 1, 2, 4 or 8 bytes; bits and bytes put in a fixed order first.
  if (glyphs) {
    TableReader r = reader(*bitmaps_entry);
    const uint32_t fmt = r.read_format();
    const int32_t n = r.i32();
    // Metrics and bitmap offsets are matched by index, so the two counts have to be equal.
    if (r.failed || n != static_cast<int32_t>(metrics.size())) return false;
    // Four bytes for each offset, then four sizes of four bytes, one for each possible row
    // padding.
    if (r.remaining() < static_cast<std::size_t>(n) * 4 + 16) return false;
    std::vector<uint32_t> offsets(static_cast<std::size_t>(n));
    for (auto& o : offsets) o = static_cast<uint32_t>(r.i32());
    uint32_t sizes[4];
    for (auto& s : sizes) s = static_cast<uint32_t>(r.i32());
    // The padding bits are an exponent: 2 means rows padded to 4 bytes, and the third size is the
    // one that applies.
    const int pad = 1 << (fmt & PCF_GLYPH_PAD_MASK);
    const uint32_t data_size = sizes[fmt & PCF_GLYPH_PAD_MASK];
    if (r.failed || data_size > r.remaining()) return false;
    // Most fonts store the order drawn here already; only the others are copied and reordered.
    const bool msb_bits = (fmt & PCF_BIT_MASK) != 0;
    const bool msb_bytes = (fmt & PCF_BYTE_MASK) != 0;
    const std::size_t unit = std::size_t{1} << ((fmt >> PCF_SCAN_UNIT_SHIFT) & 3);
    // When bit and byte order agree, mirroring the bits of each byte, if needed at all, is enough.
    // When they differ, the bytes of each scan unit also have to be turned round. Either way the
    // leftmost pixel ends up in the top bit of a row's first byte, which draw() relies on.
    const bool swap_units = msb_bytes != msb_bits && unit > 1;
    std::vector<uint8_t> reordered;
    std::span<const uint8_t> data(r.here(), data_size);
    if (!msb_bits || swap_units) {
      reordered.assign(data.begin(), data.end());
      if (!msb_bits)
        for (auto& b : reordered) b = reverse_bits(b);
      if (swap_units)
        for (std::size_t i = 0; i + unit <= reordered.size(); i += unit)
          std::reverse(&reordered[i], &reordered[i] + unit);
      // From here the view points into `reordered`, which must therefore stay alive and unchanged
      // until the glyphs are copied.
      data = reordered;
    }

    uint64_t total = 0;
    glyphs_.reserve(metrics.size());
    pixels_.reserve(data.size());
    for (std::size_t g = 0; g < metrics.size(); ++g) {
      const Metric& m = metrics[g];
      const int w = m.right - m.left;
      const int h = m.ascent + m.descent;
      // These limits also make the narrowing to int16_t below lossless: `right` and `descent` need
      // no test of their own, as the bounds on `w` and `h` hold them within 2048.
      if (w < 0 || h < 0 || w > MAX_GLYPH_SIDE || h > MAX_GLYPH_SIDE || std::abs(m.width) > MAX_GLYPH_SIDE ||
          std::abs(m.left) > MAX_GLYPH_SIDE || std::abs(m.ascent) > MAX_GLYPH_SIDE) {
        clear();
        return false;
      }
      // Rounds the row up to whole padding units: 10 pixels with 4-byte padding take 4 bytes, 33
      // pixels take 8.
      const std::size_t row_bytes = static_cast<std::size_t>((w + pad * 8 - 1) / (pad * 8) * pad);
      if (static_cast<uint64_t>(offsets[g]) + row_bytes * h > data.size()) {
        clear();
        return false;
      }
      total += static_cast<uint64_t>(w) * h;
      if (total > MAX_TOTAL_PIXELS) {
        clear();
        return false;
      }
      Glyph glyph;
      glyph.left = static_cast<int16_t>(m.left);
      glyph.right = static_cast<int16_t>(m.right);
      glyph.width = static_cast<int16_t>(m.width);
      glyph.ascent = static_cast<int16_t>(m.ascent);
      glyph.descent = static_cast<int16_t>(m.descent);
      // A byte index into the shared pixel buffer, where this glyph's rows are about to be
      // appended.
      glyph.bits = static_cast<uint32_t>(pixels_.size());
      // Rows without their padding; the bits past the width are cleared.
      const std::size_t packed = static_cast<std::size_t>((w + 7) / 8);
      // Keeps the used top bits of a row's last byte: a width of 10 gives 0xC0, a width of 8 gives
      // 0xFF.
      const uint8_t tail = static_cast<uint8_t>(0xFF00u >> (w & 7 ? w & 7 : 8));
      for (int y = 0; y < h; ++y) {
        const uint8_t* row = data.data() + offsets[g] + row_bytes * y;
        // A glyph without width adds no bytes, and back() on a still empty buffer would be
        // undefined.
        if (packed == 0) break;
        pixels_.insert(pixels_.end(), row, row + packed);
        pixels_.back() &= tail;
      }
      glyphs_.push_back(glyph);
    }
    pixels_.shrink_to_fit();  // the reserve counted the padding
  }

  // Encodings: a two-byte table (byte1 = high byte of the code, byte2 = low byte).
  int default_char = -1;
  if (glyphs) {
    TableReader r = reader(*encodings_entry);
    r.read_format();
    // The declarations run from left to right, so this is the order of the fields in the table:
    // low byte range first, then high byte range.
    const int min2 = r.i16(), max2 = r.i16(), min1 = r.i16(), max1 = r.i16();
    default_char = static_cast<uint16_t>(r.i16());
    if (r.failed || min2 < 0 || max2 > 255 || min2 > max2 || min1 < 0 || max1 > 255 || min1 > max1) {
      clear();
      return false;
    }
    const int cols = max2 - min2 + 1;
    const std::size_t cells = static_cast<std::size_t>(cols) * (max1 - min1 + 1);
    // This single test covers the raw reads below: low bytes 32 to 126 under one high byte make 95
    // cells, or 190 bytes.
    if (r.remaining() < cells * 2) {
      clear();
      return false;
    }
    // Each high byte maps to a block of 256 entries, made only when a code in it has a glyph, so a
    // font with few scripts stays small.
    page_of_high_byte_.assign(256, kNoPage);
    // The size is checked above: the cells are read straight from the table.
    const uint8_t* cell = r.here();
    const bool big = (r.format() & PCF_BYTE_MASK) != 0;
    for (int b1 = min1; b1 <= max1; ++b1) {
      // `cell` moves on in the loop header, so a skipped cell still keeps the pointer in step with
      // the code.
      for (int b2 = min2; b2 <= max2; ++b2, cell += 2) {
        const uint16_t index = big ? static_cast<uint16_t>(cell[0] << 8 | cell[1]) : static_cast<uint16_t>(cell[1] << 8 | cell[0]);
        if (index == kNoGlyph || index >= glyphs_.size()) continue;
        uint16_t& page = page_of_high_byte_[static_cast<std::size_t>(b1)];
        if (page == kNoPage) {
          // The new block's number is the count of blocks before the resize. `page` refers into
          // the other vector, so the resize does not disturb it.
          page = static_cast<uint16_t>(code_to_glyph_.size() / 256);
          code_to_glyph_.resize(code_to_glyph_.size() + 256, kNoGlyph);
        }
        code_to_glyph_[std::size_t{page} * 256 + static_cast<std::size_t>(b2)] = index;
      }
    }
  }

  // Font-wide ascent and descent from the accelerators; the glyph maxima when there are none.
  const TocEntry* accel = find(PCF_BDF_ACCELERATORS);
  if (!accel) accel = find(PCF_ACCELERATORS);
  if (accel) {
    TableReader r = reader(*accel);
    r.read_format();
    r.skip(8);
    ascent_ = r.i32();
    descent_ = r.i32();
    // Zeroes both, so that a half-read pair is not used and the glyph maxima take over below.
    if (r.failed) ascent_ = descent_ = 0;
  }
  if (ascent_ <= 0 && descent_ <= 0) {
    if (!glyphs) return false;  // only the glyphs tell
    for (const auto& g : glyphs_) {
      ascent_ = std::max<int>(ascent_, g.ascent);
      descent_ = std::max<int>(descent_, g.descent);
    }
  }
  // Each value is bounded before the two are added, so the sum cannot overflow.
  if (ascent_ < 0 || descent_ < 0 || ascent_ > MAX_GLYPH_SIDE || descent_ > MAX_GLYPH_SIDE ||
      ascent_ + descent_ <= 0 || ascent_ + descent_ > MAX_GLYPH_SIDE) {
    clear();
    return false;
  }

  // Optional properties: the nominal pixel size and the weight.
  pixel_size_ = ascent_ + descent_;
  if (const TocEntry* props = find(PCF_PROPERTIES)) {
    TableReader r = reader(*props);
    r.read_format();
    const int32_t n = r.i32();
    // A property takes 9 bytes: a name offset, a one-byte flag and a value. A damaged property
    // table is not an error; the size and weight found so far stand.
    if (!r.failed && n > 0 && static_cast<uint64_t>(n) * 9 <= r.remaining()) {
      struct Prop {
        int32_t name;
        bool is_string;
        int32_t value;
      };
      // The records are kept because the strings they point to come after the whole list.
      std::vector<Prop> list(static_cast<std::size_t>(n));
      for (auto& p : list) {
        p.name = r.i32();
        p.is_string = r.u8() != 0;
        p.value = r.i32();
      }
      // The records are padded to a multiple of four: 5 of them take 45 bytes, and 3 more are
      // skipped to reach 48.
      if (n & 3) r.skip(static_cast<std::size_t>(4 - (n & 3)));
      const int32_t strings_size = r.i32();
      if (!r.failed && strings_size > 0 && static_cast<std::size_t>(strings_size) <= r.remaining()) {
        const char* strings = reinterpret_cast<const char*>(r.here());
        // An offset outside the strings gives an empty text, and a string with no terminator ends
        // with the table.
        const auto text = [&](int32_t offset) -> std::string_view {
          if (offset < 0 || offset >= strings_size) return {};
          const char* start = strings + offset;
          const char* end = std::find(start, strings + strings_size, '\0');
          return std::string_view(start, static_cast<std::size_t>(end - start));
        };
        for (const auto& p : list) {
          const std::string_view name = text(p.name);
          if (name == "PIXEL_SIZE" && !p.is_string && p.value > 0 && p.value <= MAX_GLYPH_SIDE)
            pixel_size_ = p.value;
          if (name == "WEIGHT_NAME" && p.is_string) {
            const std::string_view weight = text(p.value);
            // A match anywhere counts, so "DemiBold" is bold as well; "BOLD" in capitals is not.
            bold_ = weight.find("Bold") != std::string_view::npos || weight.find("bold") != std::string_view::npos;
          }
        }
      }
    }
  }

  // The glyph for code points the font lacks: the replacement character (what bad UTF-8 decodes
  // to, so every fault looks the same), else the font's declared default, else '?'.
  if (!glyphs) return true;
  for (int code : {0xFFFD, default_char, static_cast<int>('?')}) {
    if (code < 0) continue;
    // If none of the three has a glyph, the fallback stays -1 and such characters are neither
    // drawn nor given any width.
    const int index = glyph_index(static_cast<char32_t>(code));
    if (index >= 0) {
      fallback_ = index;
      break;
    }
  }
  return true;
}

// Returns -1 for a code without a glyph, above 0xFFFF or in an empty font. For 0x20AC, entry 0x20
// names the block; if that is block 1, the glyph's number is at 256 + 172 = 428.
int BitmapFont::glyph_index(char32_t code_point) const {
  if (code_point > 0xFFFF || page_of_high_byte_.empty()) return -1;
  const uint16_t page = page_of_high_byte_[code_point >> 8];
  if (page == kNoPage) return -1;
  const uint16_t index = code_to_glyph_[std::size_t{page} * 256 + (code_point & 0xFF)];
  return index == kNoGlyph ? -1 : index;
}

// Null only when both the character and the fallback are missing; callers have to test for it.
const BitmapFont::Glyph* BitmapFont::glyph_or_fallback(char32_t code_point) const {
  int index = glyph_index(code_point);
  if (index < 0) index = fallback_;
  return index >= 0 ? &glyphs_[static_cast<std::size_t>(index)] : nullptr;
}

int BitmapFont::advance(char32_t code_point) const {
  if (is_control(code_point)) return 0;
  const Glyph* g = glyph_or_fallback(code_point);
  return g ? g->width : 0;
}

// Gives the widest line in pen movement, not in drawn pixels: a glyph whose bitmap reaches past
// its advance is not counted in full.
int BitmapFont::measure(std::string_view utf8_text) const {
  int widest = 0, line = 0;
  std::size_t pos = 0;
  while (pos < utf8_text.size()) {
    const char32_t cp = utf8_next(utf8_text, pos);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += advance(cp);
  }
  return std::max(widest, line);
}

// `x` and `y` are the top left of the first line, not its baseline. Pixels outside the image are
// skipped one by one, so text may start or end beyond any edge.
void BitmapFont::draw(Image& dst, int x, int y, std::string_view utf8_text, const Color& color) const {
  if (!is_loaded() || dst.empty()) return;
  const uint8_t src[4] = {color.r8(), color.g8(), color.b8(), color.a8()};
  if (src[3] == 0) return;
  int pen = x;
  int baseline = y + ascent_;
  std::size_t pos = 0;
  while (pos < utf8_text.size()) {
    const char32_t cp = utf8_next(utf8_text, pos);
    if (cp == '\n') {
      pen = x;
      baseline += line_height();
      continue;
    }
    if (is_control(cp)) continue;
    const Glyph* g = glyph_or_fallback(cp);
    if (!g) continue;
    const int w = g->right - g->left;
    const int h = g->ascent + g->descent;
    const int left = pen + g->left;
    const int top = baseline - g->ascent;
    // Must match the packing in parse(), or the rows of a glyph shift against each other.
    const std::size_t packed = static_cast<std::size_t>((w + 7) / 8);
    for (int row = 0; row < h; ++row) {
      const int py = top + row;
      if (py < 0 || py >= dst.height()) continue;
      uint8_t* line = dst.row(py);
      const uint8_t* bits = pixels_.data() + g->bits + packed * static_cast<std::size_t>(row);
      for (int col = 0; col < w; ++col) {
        const int px = left + col;
        // The position is tested before the bit. Column 10 is in byte 1, shifted right by 5.
        if (px < 0 || px >= dst.width() || !((bits[col >> 3] >> (7 - (col & 7))) & 1)) continue;
        blend_pixel(line + static_cast<std::size_t>(px) * 4, src);
      }
    }
    pen += g->width;
  }
}

// ---- FontSet ----------------------------------------------------------------------------------

bool FontSet::add_font(const std::string& path) {
  // Read before the lock is taken, so other threads can go on using the set while the file loads.
  auto font = std::make_unique<BitmapFont>();
  if (!font->load(path)) return false;
  const BitmapFont::Face face{font->pixel_size(), font->is_bold()};
  std::lock_guard<std::mutex> lock(mutex_);
  strikes_.push_back(Strike{path, face, std::move(font)});
  return true;
}

namespace {

// A folder's strikes.txt: "<file> <nominal size> regular|bold" a line, '#' starts a comment.
// Reading it spares opening every strike for its header; a line it cannot read is skipped
// (that strike's header is read instead).
std::map<std::string, BitmapFont::Face> read_strike_index(const std::string& dir) {
  // A name listed twice keeps its last line; a missing index gives an empty map, and each strike
  // is then opened.
  std::map<std::string, BitmapFont::Face> faces;
  const std::optional<std::string> text = read_file((std::filesystem::path(dir) / FontSet::kStrikeIndex).string());
  if (!text) return faces;
  for (const std::string& line : split(*text, '\n')) {
    if (line.empty() || line[0] == '#') continue;
    char name[256] = {};
    char weight[16] = {};
    int size = 0;
    // The widths leave room for the terminator in both buffers. A file name with a space does not
    // parse, so its line is skipped.
    if (std::sscanf(line.c_str(), "%255s %d %15s", name, &size, weight) != 3 || size <= 0) continue;
    const std::string w = weight;
    if (w != "regular" && w != "bold") continue;
    faces[name] = BitmapFont::Face{size, w == "bold"};
  }
  return faces;
}

}  // namespace

// Registers the folder's .pcf files by the cheapest means that works: the index, then the header,
// then a full load. The result counts registered strikes, and one that is only listed may still
// prove unreadable later.
int FontSet::load_directory(const std::string& dir) {
  std::error_code ec;
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".pcf") paths.push_back(entry.path().string());
  }
  if (ec) log_warning(format("FontSet: could not read the font folder %s", dir.c_str()));
  // Folder order is not specified, and pick_weight() keeps the first of equal sizes, so sorting
  // makes that choice repeatable.
  std::sort(paths.begin(), paths.end());
  const std::map<std::string, BitmapFont::Face> listed = read_strike_index(dir);
  int loaded = 0;
  for (const auto& p : paths) {
    const auto known = listed.find(std::filesystem::path(p).filename().string());
    if (known != listed.end()) {
      std::lock_guard<std::mutex> lock(mutex_);
      // A null font marks a strike whose glyphs are not read yet; pick_readable() loads it on
      // first use.
      strikes_.push_back(Strike{p, known->second, nullptr});
      ++loaded;
    } else if (std::optional<BitmapFont::Face> face = BitmapFont::read_face(p)) {
      std::lock_guard<std::mutex> lock(mutex_);
      strikes_.push_back(Strike{p, *face, nullptr});
      ++loaded;
    } else {
      loaded += add_font(p) ? 1 : 0;
    }
  }
  return loaded;
}

// The caller must hold the mutex. With sizes 12, 16 and 24, a request for 20 gives 16 and one for
// 10 gives 12, the smallest there is.
FontSet::Strike* FontSet::pick_weight(int pixel_size, bool bold) const {
  Strike* best_fit = nullptr;  // largest not above the request
  Strike* smallest = nullptr;
  for (Strike& s : strikes_) {
    if (s.unreadable || s.face.bold != bold) continue;
    const int size = s.face.pixel_size;
    if (size <= pixel_size && (!best_fit || size > best_fit->face.pixel_size)) best_fit = &s;
    if (!smallest || size < smallest->face.pixel_size) smallest = &s;
  }
  return best_fit ? best_fit : smallest;
}

// Weight comes before size: the other weight is tried only when no usable strike has the one asked
// for. Each pass returns or marks one more strike unreadable, so the loop ends. The caller holds
// the mutex, which also covers the load.
FontSet::Strike* FontSet::pick_readable(int pixel_size, bool bold) const {
  for (;;) {
    Strike* s = pick_weight(pixel_size, bold);
    if (!s) s = pick_weight(pixel_size, !bold);
    if (!s || s->font) return s;
    auto font = std::make_unique<BitmapFont>();
    if (font->load(s->path)) {
      s->font = std::move(font);
      return s;
    }
    s->unreadable = true;  // load() has said why; the next best one stands in
  }
}

// Null when no strike can be read. The first request for a strike waits for its file, and so do
// other callers meanwhile. Adding strikes later does not move a font already handed out, since the
// list holds only a pointer to it.
const BitmapFont* FontSet::pick(int pixel_size, bool bold) const {
  std::lock_guard<std::mutex> lock(mutex_);
  Strike* s = pick_readable(pixel_size, bold);
  return s ? s->font.get() : nullptr;
}

// Includes strikes not loaded yet, so a size can drop out once its file turns out to be
// unreadable.
std::vector<int> FontSet::sizes(bool bold) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> out;
  for (const Strike& s : strikes_)
    if (!s.unreadable && s.face.bold == bold) out.push_back(s.face.pixel_size);
  // unique() removes only neighbouring duplicates, so the sort has to come first.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Loads nothing: false means that some strike has not failed so far, and pick() may still return
// null.
bool FontSet::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::none_of(strikes_.begin(), strikes_.end(), [](const Strike& s) { return !s.unreadable; });
}

}  // namespace sv
