/*
 * Checks the node that shows a topiary picture and reports its pixels. Each test gives the display
 * a texture source, calls _ready to get a sprite, then shows shapes by id and reads back the
 * visible pixels and the smaller set that leaves may fall from. The sources are the shipped
 * pictures, one that finds nothing, and one painted by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resource_loader.h"
#include "game/plant_view/plant_topiary_display.h"

using namespace sv;

namespace {

// The sink points at this object, so it must outlive the display calls being watched and must not
// be moved.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    set_log_sink([this](LogLevel, const std::string& l) { lines.push_back(l); });
  }
  ~LogCapture() { set_log_sink(nullptr); }
  int count(const std::string& text) const {
    int n = 0;
    // Adds one for a line that holds the text, however often the text occurs in it.
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace

TEST(TopiaryDisplay, EveryShippedShapeShowsItsPictureAtTheOrigin) {
  PlantTopiaryDisplay t;
  // The source is set before _ready here and after it in the other tests, so both orders have to
  // work.
  t.set_texture_source(PlantTopiaryDisplay::source_from(ResourceLoader(SILLVANE_SOURCE_DIR)));
  t._ready();
  ASSERT_NE(t.get_sprite(), nullptr);
  EXPECT_FALSE(t.get_sprite()->is_visible());
  for (const TopiaryDefinition& d : PlantTopiaryController::TOPIARY_DEFINITIONS) {
    const std::string id(d.id);
    ASSERT_TRUE(t.show_topiary(id)) << id;
    EXPECT_TRUE(t.get_sprite()->is_visible()) << id;
    EXPECT_EQ(t.get_active_shape(), id);
    EXPECT_EQ(t.get_sprite()->get_position(), Vec2(0, 0));
    const auto px = t.get_visible_pixels();
    ASSERT_FALSE(px.empty()) << id;
    for (const PlantPixel& p : px) ASSERT_TRUE(p.is_leaf);
    EXPECT_EQ(t.get_leaf_sources().size(), px.size()) << id << ": nothing blue in our shapes";
  }
  t.hide_topiary();
  EXPECT_FALSE(t.get_sprite()->is_visible());
  EXPECT_TRUE(t.get_active_shape().empty());
  EXPECT_TRUE(t.get_visible_pixels().empty());
  EXPECT_TRUE(t.get_leaf_sources().empty());
}

TEST(TopiaryDisplay, MissingPictureIsReportedOncePerShape) {
  LogCapture log;
  PlantTopiaryDisplay t;
  t._ready();
  // An empty texture stands for a missing picture. Showing fails on each call, but the log line
  // comes once per shape id.
  t.set_texture_source([](const std::string&) { return TextureRef(); });
  EXPECT_FALSE(t.show_topiary("teapot"));
  EXPECT_FALSE(t.show_topiary("teapot"));
  EXPECT_EQ(log.count("Topiary texture is missing for teapot: "), 1);
  EXPECT_FALSE(t.show_topiary("dog"));
  EXPECT_FALSE(t.show_topiary("dog"));
  EXPECT_EQ(log.count("Topiary texture is missing for dog: assets/room/sillvane/plant/topiary/dog.png"), 1);
  EXPECT_FALSE(t.get_sprite()->is_visible());
  EXPECT_TRUE(t.get_visible_pixels().empty());
}

TEST(TopiaryDisplay, BluePixelsAreNoLeafSources) {
  Image img(160, 90);
  // Sixteen green pixels and a row of four blue ones make 20 visible pixels, of which 16 can drop
  // leaves.
  img.fill_rect({30, 5, 4, 4}, Color::from_hex("#55A458"));
  img.fill_rect({30, 9, 4, 1}, Color::from_hex("#8CB2DC"));
  TextureRef tex = Texture::create_from_image(std::move(img));
  PlantTopiaryDisplay t;
  t._ready();
  // The lambda refers to `tex`, which is declared before the display and so outlives it.
  t.set_texture_source([&](const std::string&) { return tex; });
  ASSERT_TRUE(t.show_topiary("ball"));
  EXPECT_EQ(t.get_visible_pixels().size(), 20u);
  EXPECT_EQ(t.get_leaf_sources().size(), 16u);
}
