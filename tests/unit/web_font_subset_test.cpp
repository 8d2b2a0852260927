// The browser build ships the font strikes cut down by tools/web/subset_fonts.py. Every text of
// the four languages must draw exactly as with the full strike; what was cut must be gone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/bitmap_font.h"

using namespace sv;

namespace {

const std::string SOURCE = SILLVANE_SOURCE_DIR;

TEST(WebFontSubsetTest, SubsetStrikesDrawTheGameLanguagesExactly) {
  char tmpl[] = "/tmp/sillvane_font_subset_XXXXXX";
  const std::string out = mkdtemp(tmpl);
  const std::string cmd = "python3 " + SOURCE + "/tools/web/subset_fonts.py " + SOURCE +
                          "/assets/fonts/terminus " + out + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  const char* texts[] = {
      "Water the plant! 0123456789 %()[]{}<>/\\|@#&*+-=_~^`'\",.;:?",
      "Полить растение. Ёжик, съешь же ещё этих мягких французских булок — «да».",
      "¿Regar la planta? ¡Sí! Ñandú, acción, pingüino, año…",
      "Bitkiyi sula: çiçek, ğ, ı, İstanbul, ş, ö, ü. Ç Ğ Ö Ş Ü",
      "“quotes” ‘single’ – € № • ←↑→↓ \xEF\xBF\xBD",
      // Neither strike has these: both draw the replacement character.
      "一 \xF0\x9F\x8C\xB1 \xC3",
  };
  int strikes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SOURCE + "/assets/fonts/terminus")) {
    if (entry.path().extension() != ".pcf") continue;
    ++strikes;
    const std::string name = entry.path().filename().string();
    BitmapFont full, cut;
    ASSERT_TRUE(full.load(entry.path().string())) << name;
    ASSERT_TRUE(cut.load(out + "/" + name)) << name;
    EXPECT_EQ(cut.pixel_size(), full.pixel_size()) << name;
    EXPECT_EQ(cut.ascent(), full.ascent()) << name;
    EXPECT_EQ(cut.is_bold(), full.is_bold()) << name;
    for (const char* text : texts) {
      ASSERT_EQ(cut.measure(text), full.measure(text)) << name << ": " << text;
      Image a(full.measure(text) + 4, full.line_height() + 4), b(a.width(), a.height());
      full.draw(a, 2, 2, text, Color(1, 1, 1, 1));
      cut.draw(b, 2, 2, text, Color(1, 1, 1, 1));
      EXPECT_TRUE(std::equal(a.data(), a.data() + a.width() * a.height() * 4, b.data())) << name << ": " << text;
    }
    for (char32_t gone : {U'\u0391', U'\u2500', U'\u04E8'}) {  // Greek, box drawing, extended Cyrillic
      EXPECT_TRUE(full.has_glyph(gone)) << name;
      EXPECT_FALSE(cut.has_glyph(gone)) << name;
    }
  }
  EXPECT_GT(strikes, 0);
  std::filesystem::remove_all(out);
}

}  // namespace
