/*
 * Checks the drawing code from single colours up to whole frames by reading back exact pixels.
 * Pictures become textures, scene items draw them onto a 160 x 90 canvas, and the compositor
 * scales that canvas into a window-sized frame with black bars, adding layers at the window's
 * resolution. Expected values follow from small scenes whose items overlap at known pixels. The
 * last test changes one scene step by step and compares partial updates with a full composition,
 * so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/core/color.h"
#include "engine/render/color_rect.h"
#include "engine/render/compositor.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/viewport_mapping.h"
#include "engine/scene/scene_tree.h"

using namespace sv;

namespace {

CanvasItem* add_room(SceneTree& tree) {
  // The tree owns the room; the returned pointer is valid as long as the room stays the scene.
  return static_cast<CanvasItem*>(tree.set_current_scene(std::make_unique<CanvasItem>("Room")));
}

// The item is not in a tree yet: the caller hands it to add_child, which takes ownership and
// returns a plain pointer.
std::unique_ptr<ColorRect> rect(const std::string& name, int x, int y, int w, int h, Color c) {
  auto r = std::make_unique<ColorRect>(name);
  r->set_position({static_cast<float>(x), static_cast<float>(y)});
  r->set_size({w, h});
  r->set_color(c);
  return r;
}

uint32_t rgba(const Image& img, int x, int y) { return img.get_pixel_rgba8(x, y); }
uint32_t pack(int r, int g, int b, int a = 255) {
  // Red sits in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF. The casts
  // come before the shifts because 255 << 24 does not fit a signed 32-bit int.
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
         static_cast<uint32_t>(a) << 24;
}

}  // namespace

TEST(Color, HexAndHsvRoundTrips) {
  EXPECT_EQ(Color::from_hex("#ff8000").to_hex(), "#ff8000");
  // The leading # is optional when reading and is added when writing. Eight digits carry alpha
  // last, and it is written back because it is not full.
  EXPECT_EQ(Color::from_hex("11223344").to_hex(), "#11223344");
  for (const char* bad : {"", "#12345", "#gg0000", "#1234567", "red"}) EXPECT_FALSE(Color::parse_hex(bad)) << bad;

  struct Case {
    Color c;
    float h, s, v;
  };
  // Hue runs from 0 to 1 round the circle, and grey, which has none, gives 0. In the last case the
  // largest part is 0.6 and the spread 0.4, so s = 0.4 / 0.6 and h = (2 + (0.4 - 0.2) / 0.4) / 6 =
  // 0.41667.
  const Case cases[] = {{{1, 0, 0}, 0.0f, 1, 1},          {{0, 1, 0}, 1.0f / 3, 1, 1},
                        {{0, 0, 1}, 2.0f / 3, 1, 1},      {{1, 0, 1}, 5.0f / 6, 1, 1},
                        {{0.5f, 0.5f, 0.5f}, 0.0f, 0, 0.5f}, {{0.2f, 0.6f, 0.4f, 0.3f}, 0.41666667f, 2.0f / 3, 0.6f}};
  for (const Case& k : cases) {
    float h, s, v;
    k.c.to_hsv(h, s, v);
    EXPECT_NEAR(h, k.h, 1e-5);
    EXPECT_NEAR(s, k.s, 1e-5);
    EXPECT_NEAR(v, k.v, 1e-5);
    // HSV holds no alpha, so it is passed along separately; otherwise the 0.3 of the last case
    // would be lost.
    EXPECT_TRUE(Color::from_hsv(h, s, v, k.c.a).is_equal_approx(k.c, 1e-5f));
  }
  EXPECT_TRUE(Color::from_hsv(1.25f, 1, 1).is_equal_approx(Color::from_hsv(0.25f, 1, 1))) << "hue wraps";
}

TEST(Image, PixelsRectsFlipAndPngRoundTrip) {
  Image img = Image::create(3, 2);
  img.set_pixel(0, 0, Color(1, 0, 0, 1));
  img.set_pixel(2, 1, Color::from_rgba8(10, 20, 30, 128));
  // Writing outside the picture does nothing and reading outside gives transparent, so callers
  // need no bounds checks of their own.
  img.set_pixel(5, 5, Color::white());  // ignored
  EXPECT_EQ(img.get_pixel(-1, 0), Color::transparent());

  EXPECT_EQ(img.get_pixel_rgba8(1, 0), pack(0, 0, 0, 0)) << "a new picture is transparent black";

  Image flipped = img;
  flipped.flip_x();
  EXPECT_NE(flipped, img) << "a copy has pixels of its own";
  EXPECT_EQ(img.get_pixel_rgba8(0, 0), pack(255, 0, 0));
  // In a picture 3 wide, column x goes to 2 - x: the red pixel moves from 0 to 2 and the
  // translucent one from 2 to 0, each within its row.
  EXPECT_EQ(flipped.get_pixel_rgba8(2, 0), pack(255, 0, 0));
  EXPECT_EQ(flipped.get_pixel_rgba8(0, 1), pack(10, 20, 30, 128));
  flipped.flip_x();
  EXPECT_EQ(flipped, img);

  auto path = (std::filesystem::temp_directory_path() / "sv_image_round_trip.png").string();
  ASSERT_TRUE(img.save_png(path));
  Image back;
  ASSERT_TRUE(back.load_png(path));
  EXPECT_EQ(back, img) << "RGBA8 survives exactly, alpha included";
  std::remove(path.c_str());
  EXPECT_FALSE(back.load_png(path));
  // A failed load leaves the picture empty; the pixels from the successful load before it are not
  // kept.
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(back.load_png(std::filesystem::temp_directory_path().string())) << "a folder is no picture";
  const uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_FALSE(back.load_png_from_memory(junk, sizeof junk));

  // Copy vs blend, clipped at the edges.
  Image dst(4, 4);
  dst.fill(Color(0, 0, 1, 1));
  Image src(2, 2);
  src.fill(Color::from_rgba8(255, 0, 0, 128));
  // Blending works on a copy, so dst is still plain blue for the blit below.
  Image blended = dst;
  // Placed at 3, 3 in a 4 x 4 picture, only the source's first pixel fits; the other three are
  // clipped.
  blended.blend_rect(src, {0, 0, 2, 2}, {3, 3});
  // Alpha 128 of 255 gives red 255 x 128 / 255 = 128 and leaves blue 255 x 127 / 255 = 127; the
  // result stays opaque.
  EXPECT_EQ(blended.get_pixel_rgba8(3, 3), pack(128, 0, 127)) << "half red over blue";
  EXPECT_EQ(blended.get_pixel_rgba8(2, 2), pack(0, 0, 255));
  // Shifted by -1, -1, only source pixel 1, 1 lands inside, on 0, 0.
  dst.blit_rect(src, {0, 0, 2, 2}, {-1, -1});
  EXPECT_EQ(dst.get_pixel_rgba8(0, 0), pack(255, 0, 0, 128)) << "copy replaces, alpha too";
  EXPECT_EQ(dst.get_pixel_rgba8(1, 1), pack(0, 0, 255));
}

TEST(Texture, RowSpansSeparateOpaqueTranslucentAndEmptyRuns) {
  Image img(8, 1);
  for (int x : {1, 2}) img.set_pixel(x, 0, Color::white());
  img.set_pixel(3, 0, Color(1, 1, 1, 0.5f));
  img.set_pixel(6, 0, Color::white());
  auto t = Texture::create_from_image(img);
  const auto& spans = t->row_spans(0);
  ASSERT_EQ(spans.size(), 3u);
  // Spans are half open: pixels 1 and 2 give 1 to 3, where 3 is the first pixel after the run. The
  // change from opaque to translucent starts a new span even without a gap, and empty pixels 4 and
  // 5 belong to none.
  EXPECT_EQ(spans[0].x0, 1);
  EXPECT_EQ(spans[0].x1, 3);
  EXPECT_TRUE(spans[0].opaque);
  EXPECT_EQ(spans[1].x0, 3);
  EXPECT_FALSE(spans[1].opaque);
  EXPECT_EQ(spans[2].x0, 6);
  // A new picture is transparent throughout, so it can be skipped as a whole when drawing.
  EXPECT_TRUE(Texture::create_from_image(Image(2, 2))->fully_transparent());
}

TEST(Texture, APictureDecodedWhenFirstDrawnIsDecodedOnceWhenThreadsAskAtOnce) {
  // The splash's background load decodes the room's pictures while the frame may draw them.
  constexpr int kThreads = 6;
  // Both counters are captured by reference in the decoder, so they are declared before the
  // texture that keeps it.
  std::atomic<int> asking{0};
  std::atomic<int> decodes{0};
  TextureRef t = Texture::create_deferred({2, 1}, [&] {
    ++decodes;
    // Held until every thread is asking, so a second decode would overlap this one.
    while (asking.load() < kThreads) std::this_thread::yield();
    Image img(2, 1);
    img.set_pixel(1, 0, Color::white());
    return img;
  }, "two.png");
  EXPECT_EQ(t->size(), Vec2i(2, 1));
  // The size was given on creation, so asking for it decodes nothing. Asking for pixels here would
  // hang the test, since the decoder waits for threads that have not started.
  EXPECT_EQ(decodes.load(), 0) << "nothing is decoded before the pixels are asked for";
  std::vector<std::thread> threads;
  // Each thread writes to its own slot, and the vectors have their full size before the threads
  // start, so no lock is needed.
  std::vector<const Image*> seen(kThreads, nullptr);
  std::vector<std::size_t> spans(kThreads, 0);
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      // Counted before the pixels are asked for. The other way round, the thread that decodes
      // would wait for a count it could never reach itself.
      ++asking;
      seen[static_cast<std::size_t>(i)] = &t->image();
      spans[static_cast<std::size_t>(i)] = t->row_spans(0).size();
    });
  }
  // The results may be read only after the joins, which make the writes of the threads visible
  // here.
  for (auto& th : threads) th.join();
  EXPECT_EQ(decodes.load(), 1);
  for (int i = 0; i < kThreads; ++i) {
    // The same address for each thread shows that they share one picture and hold no copies.
    EXPECT_EQ(seen[static_cast<std::size_t>(i)], &t->image());
    EXPECT_EQ(spans[static_cast<std::size_t>(i)], 1u);
  }
  EXPECT_EQ(t->image().get_pixel_rgba8(1, 0), pack(255, 255, 255));
  // The transparent left pixel is left out, so the rectangle starts at x 1.
  EXPECT_EQ(t->visible_rect(), Rect2i(1, 0, 1, 1));
}

TEST(ViewportMapping, LargestWholeScaleCentredAndPointerMapping) {
  struct Case {
    int w, h, scale, ox, oy;
  };
  // The scale is the smaller whole quotient, and the rest is split in half: 800 x 200 gives min(5,
  // 2) = 2, so the bars are (800 - 320) / 2 = 240 and (200 - 180) / 2 = 10. It does not drop below
  // 1, so a 100 x 50 window crops the canvas and gets negative offsets: (100 - 160) / 2 = -30.
  const Case cases[] = {{1280, 720, 8, 0, 0}, {1920, 1080, 12, 0, 0}, {1300, 730, 8, 10, 5},
                        {1280, 1000, 8, 0, 140}, {800, 200, 2, 240, 10}, {100, 50, 1, -30, -20}};
  for (const Case& c : cases) {
    auto m = ViewportMapping::for_window(c.w, c.h);
    EXPECT_EQ(m.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(m.offset_x, c.ox) << c.w << "x" << c.h;
    EXPECT_EQ(m.offset_y, c.oy) << c.w << "x" << c.h;
  }
  auto m = ViewportMapping::for_window(1300, 730);
  // Fractions of a canvas pixel are kept: (654 - 10) / 8 = 80.5.
  Vec2 p = m.physical_to_canvas({10 + 8 * 80 + 4, 5 + 8 * 45});
  EXPECT_FLOAT_EQ(p.x, 80.5f);
  EXPECT_FLOAT_EQ(p.y, 45.0f);
  EXPECT_EQ(m.canvas_to_physical({80.5f, 45.0f}), Vec2(654, 365));
  EXPECT_LT(m.physical_to_canvas({0, 0}).x, 0.0f) << "letterbox lies outside the canvas";
  EXPECT_EQ(ViewportMapping::exact(2).physical_width, 320);
}

TEST(Compositor, DrawsByZThenTreeOrderWithInheritedModulate) {
  SceneTree tree;
  auto* room = add_room(tree);
  // Back covers columns 0 to 3 and Front 2 to 5. Below, column 1 therefore shows Back alone,
  // column 3 the overlap and column 5 Front alone.
  auto* back = room->add_child(rect("Back", 0, 0, 4, 4, Color(1, 0, 0)));
  auto* front = room->add_child(rect("Front", 2, 0, 4, 4, Color(0, 1, 0)));
  Compositor comp;
  Image canvas;
  comp.compose_canvas(tree.root(), canvas);
  EXPECT_EQ(canvas.width(), 160);
  EXPECT_EQ(rgba(canvas, 1, 0), pack(255, 0, 0));
  EXPECT_EQ(rgba(canvas, 3, 0), pack(0, 255, 0)) << "later in tree order draws on top";
  EXPECT_EQ(rgba(canvas, 10, 10), pack(0, 0, 0)) << "opaque black background";

  back->set_z_index(1);
  comp.compose_canvas(tree.root(), canvas);
  EXPECT_EQ(rgba(canvas, 3, 0), pack(255, 0, 0)) << "higher z draws on top";

  // z is relative to the parent unless absolute.
  auto* group = room->add_child(std::make_unique<CanvasItem>("Group"));
  group->set_z_index(5);
  auto* child = group->add_child(rect("Child", 3, 0, 1, 1, Color(0, 0, 1)));
  child->set_z_index(-4);  // 1 effective: ties with Back, later in tree order
  comp.compose_canvas(tree.root(), canvas);
  EXPECT_EQ(rgba(canvas, 3, 0), pack(0, 0, 255));
  // Without the parent's 5 the value stands by itself, so the child drops below Back, which is at
  // 1, and Front, at 0.
  child->set_z_as_relative(false);  // -4: under both
  comp.compose_canvas(tree.root(), canvas);
  EXPECT_EQ(rgba(canvas, 3, 0), pack(255, 0, 0));

  // modulate multiplies down the tree, self_modulate only the item; alpha included.
  front->set_z_index(2);
  room->set_modulate(Color(1, 0.5f, 1, 1));
  front->set_self_modulate(Color(1, 1, 1, 0.5f));
  comp.compose_canvas(tree.root(), canvas);
  // Red keeps 255 x 127 / 255 = 127 from below, and green is 128 x 128 / 255 = 64. Where only the
  // black background lies below, as in column 5, just the green remains.
  EXPECT_EQ(rgba(canvas, 3, 0), pack(127, 64, 0)) << "alpha 128 of (0,128,0) over (255,0,0)";
  EXPECT_EQ(rgba(canvas, 5, 0), pack(0, 64, 0));
  EXPECT_EQ(rgba(canvas, 0, 0), pack(255, 0, 0)) << "red keeps full red through (1,.5,1)";

  front->hide();
  comp.compose_canvas(tree.root(), canvas);
  EXPECT_EQ(rgba(canvas, 5, 0), pack(0, 0, 0));
}

TEST(Compositor, SpritesMoveByWholePixelsAndFlip) {
  SceneTree tree;
  auto* room = add_room(tree);
  Image img(2, 1);
  img.set_pixel(0, 0, Color(1, 0, 0));
  img.set_pixel(1, 0, Color(0, 0, 1, 0.0f));  // transparent: skipped
  auto* s = room->add_child(std::make_unique<Sprite>("S"));
  s->set_texture(Texture::create_from_image(img));
  // The fraction is dropped when drawing: 10.7 lands on column 10, where rounding would give 11.
  s->set_position({10.7f, 5.2f});
  Compositor comp;
  Image canvas;
  comp.compose_canvas(tree.root(), canvas);
  EXPECT_EQ(rgba(canvas, 10, 5), pack(255, 0, 0));
  EXPECT_EQ(rgba(canvas, 11, 5), pack(0, 0, 0));
  s->set_flip_h(true);
  comp.compose_canvas(tree.root(), canvas);
  EXPECT_EQ(rgba(canvas, 10, 5), pack(0, 0, 0));
  // Flipping mirrors the picture within its own two columns, so the red pixel moves to 11 while
  // the rectangle stays the same.
  EXPECT_EQ(rgba(canvas, 11, 5), pack(255, 0, 0));
  EXPECT_EQ(s->get_global_rect(), Rect2i(10, 5, 2, 1));
}

TEST(Compositor, FrameIsScaledLetterboxedAndLayersDrawAtPhysicalResolution) {
  SceneTree tree;
  auto* room = add_room(tree);
  room->add_child(rect("Wall", 0, 0, 160, 90, Color(0, 0, 1)));
  room->add_child(rect("Dot", 1, 1, 1, 1, Color(1, 0, 0)));
  auto* layer = room->add_child(std::make_unique<CanvasLayer>("UI"));
  auto* panel = layer->add_child(rect("Panel", 2, 0, 1, 1, Color(0, 1, 0)));
  Image text(3, 1);
  text.fill(Color::white());
  panel->create_child<Sprite>("Glyph");
  struct Physical : CanvasItem {
    TextureRef t;
    // Draws one texture pixel per window pixel. The item's canvas position is still scaled, but
    // the picture is not.
    void _draw(DrawContext& c) override { c.draw_texture_physical(t, {0, 0}); }
  };
  auto* glyph = layer->add_child(std::make_unique<Physical>());
  glyph->t = Texture::create_from_image(text);
  glyph->set_position({4, 0});

  Compositor comp;
  Image frame;
  auto m = ViewportMapping::for_window(330, 190);  // S = 2, 5 px bars left/right and top/bottom
  comp.compose_frame(tree.root(), m, frame);
  ASSERT_EQ(frame.width(), 330);
  EXPECT_EQ(rgba(frame, 0, 0), pack(0, 0, 0)) << "letterbox";
  // Column 4 is the last of the left bar, and 5, 5 is where canvas pixel 0, 0 begins.
  EXPECT_EQ(rgba(frame, 4, 100), pack(0, 0, 0));
  EXPECT_EQ(rgba(frame, 5, 5), pack(0, 0, 255));
  // One canvas pixel becomes a 2 x 2 block: the dot at 1, 1 covers window columns and rows 7 and
  // 8.
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(rgba(frame, 5 + 2 + dx, 5 + 2 + dy), pack(255, 0, 0));
  EXPECT_EQ(rgba(frame, 5 + 4, 5 + 2), pack(0, 0, 255));
  // Panel at canvas 2, 0 covers window columns 9 and 10 and rows 5 and 6. Row 7 in the check
  // before this is already wall again.
  EXPECT_EQ(rgba(frame, 5 + 4, 5 + 1), pack(0, 255, 0)) << "layer rect scaled by S";
  EXPECT_EQ(rgba(frame, 5 + 5, 5), pack(0, 255, 0));
  // 1:1 physical texture: three physical pixels at canvas x 4.
  EXPECT_EQ(rgba(frame, 5 + 8, 5), pack(255, 255, 255));
  EXPECT_EQ(rgba(frame, 5 + 10, 5), pack(255, 255, 255));
  // Three pixels from column 13 end at 15, so 16 is wall. Row 6 is wall as well, since the
  // one-pixel height is not doubled.
  EXPECT_EQ(rgba(frame, 5 + 11, 5), pack(0, 0, 255));
  EXPECT_EQ(rgba(frame, 5 + 8, 6), pack(0, 0, 255));
  // Canvas pixel 2, 0 lies under Panel and still shows the wall, so a change in a layer does not
  // alter the canvas.
  EXPECT_EQ(rgba(comp.canvas(), 2, 0), pack(0, 0, 255)) << "layers never reach the room canvas";

  // Scaled pictures on a layer: flipped, tinted, half transparent.
  Image pic(2, 1);
  pic.set_pixel(0, 0, Color(1, 1, 1));
  pic.set_pixel(1, 0, Color(1, 1, 1, 0.5f));
  auto* icon = layer->add_child(std::make_unique<Sprite>("Icon"));
  icon->set_texture(Texture::create_from_image(pic));
  icon->set_position({10, 10});
  icon->set_flip_h(true);
  icon->set_modulate(Color(1, 0, 0));
  comp.compose_frame(tree.root(), m, frame);
  for (int dx = 0; dx < 2; ++dx) {
    // The icon at canvas 10, 10 starts at window column 25. After the flip its translucent pixel
    // comes first, in columns 25 and 26, and the solid one follows in 27 and 28.
    EXPECT_EQ(rgba(frame, 5 + 20 + dx, 5 + 21), pack(128, 0, 127)) << "alpha 128 red over blue, left after flip";
    EXPECT_EQ(rgba(frame, 5 + 22 + dx, 5 + 21), pack(255, 0, 0));
  }
}

TEST(Compositor, RedrawFlagFollowsVisibleChanges) {
  SceneTree tree;
  auto* room = add_room(tree);
  auto* r = room->add_child(rect("R", 0, 0, 1, 1, Color::white()));
  // Building the scene has already raised the flag, so it is cleared before the first check.
  tree.clear_redraw();
  r->set_position({0.4f, 0.0f});
  EXPECT_FALSE(tree.needs_redraw()) << "same whole pixel";
  // The changes build on each other: from the second one on the item is hidden, and changing it
  // still raises the flag. queue_free comes last because r must not be used after it;
  // process_frame carries it out.
  for (auto change : std::vector<std::function<void()>>{
           [&] { r->set_position({1, 0}); }, [&] { r->hide(); }, [&] { r->set_modulate(Color(1, 0, 0)); },
           [&] { r->set_z_index(3); }, [&] { r->queue_redraw(); }, [&] { r->queue_free(); tree.process_frame(0); }}) {
    tree.clear_redraw();
    change();
    EXPECT_TRUE(tree.needs_redraw());
  }
}

// A backend copies only the rectangles update_frame reports; after every step that copy must
// equal a full composition, byte for byte, and small room changes must not report the whole frame.
TEST(Compositor, FrameUpdatesMatchFullCompositionThroughReportedRectangles) {
  SceneTree tree;
  auto* room = add_room(tree);
  Image noise(CANVAS_WIDTH, CANVAS_HEIGHT);
  // A fixed seed makes the same picture on each run, so a failure can be repeated. On a plain
  // wall, a missed or shifted rectangle could go unseen.
  uint32_t seed = 12345;
  for (int y = 0; y < CANVAS_HEIGHT; ++y)
    for (int x = 0; x < CANVAS_WIDTH; ++x) {
      // Unsigned arithmetic wraps by definition, so the overflow is part of the sequence.
      seed = seed * 1664525u + 1013904223u;
      // The shift leaves 24 bits for the colour, and the mask sets alpha to opaque.
      noise.set_pixel_rgba8(x, y, (seed >> 8) | 0xFF000000u);
    }
  room->add_child(std::make_unique<Sprite>("Wall"))->set_texture(Texture::create_from_image(noise));
  auto* dot = room->add_child(rect("Dot", 20, 20, 1, 1, Color(1, 0, 0)));
  auto* far_dot = room->add_child(rect("FarDot", 100, 80, 1, 1, Color(0, 1, 0)));
  auto* glass = room->add_child(rect("Glass", 50, 10, 30, 20, Color(1, 1, 1, 0.3f)));
  // A tinted group with a sprite whose picture is swapped, as the lighting and the cup's steam do.
  auto* tinted = room->add_child(std::make_unique<CanvasItem>("Tinted"));
  auto* steam = tinted->add_child(std::make_unique<Sprite>("Steam"));
  // Two frames differ only in where the hole is: swapping hole 0 for hole 3 changes pixels 0, 0
  // and 3, 3.
  auto steam_frame = [](int hole) {
    Image img(6, 8);
    img.fill(Color(0.9f, 0.9f, 0.9f, 0.6f));
    img.set_pixel(hole % 6, hole % 8, Color(0, 0, 0, 0));
    return Texture::create_from_image(img);
  };
  steam->set_texture(steam_frame(0));
  steam->set_position({70, 30});
  auto* layer = room->add_child(std::make_unique<CanvasLayer>("UI"));
  // Covers canvas 18 to 21 by 18 to 20, so the dot at 20, 20 starts under a translucent layer.
  // When the dot moves, the panel has to be blended again over the new canvas.
  auto* panel = layer->add_child(rect("Panel", 18, 18, 4, 3, Color(0, 0, 1, 0.5f)));
  struct Physical : CanvasItem {
    TextureRef t;
    void _draw(DrawContext& c) override { c.draw_texture_physical(t, {0, 0}); }
  };
  auto text_texture = [](Color c) {
    Image img(5, 3);
    img.fill(c);
    img.set_pixel(1, 1, Color(0, 0, 0, 0));
    return Texture::create_from_image(img);
  };
  auto* label = layer->add_child(std::make_unique<Physical>());
  label->t = text_texture(Color(1, 1, 0));
  label->set_position({21, 20});
  // Rain: one item drawing a dozen two-pixel streaks spread over a pane, under a translucent veil;
  // a step moves every streak down one row.
  struct Rain : CanvasItem {
    int step = 0;
    void _draw(DrawContext& c) override {
      for (int i = 0; i < 12; ++i) {
        // Columns range from 60 to 109 and rows from 20 to 59, and a streak that passes row 59
        // starts again at 20. Only the row depends on step.
        const int x = 60 + (i * 37) % 50, y = 20 + (i * 17 + step) % 40;
        c.draw_rect({x, y, 1, 1}, Color(0.5f, 0.7f, 0.8f, 0.6f));
        c.draw_rect({x - 1, y + 1, 1, 1}, Color(0.4f, 0.6f, 0.7f, 0.6f));
      }
    }
  };
  // A figure on a picture as large as the canvas, its frames swapped (as the cat's are).
  auto figure_frame = [](int x) {
    Image img(CANVAS_WIDTH, CANVAS_HEIGHT);
    img.fill(Color(0, 0, 0, 0));
    // Four pixels in rows 50 to 53, zigzagging between columns x and x + 1, the top one half
    // transparent. Nearly the whole texture is empty, so its size says nothing about how much
    // changes.
    for (int dy = 0; dy < 4; ++dy) img.set_pixel(x + dy % 2, 50 + dy, Color(0.9f, 0.6f, 0.3f, dy == 0 ? 0.5f : 1.0f));
    return Texture::create_from_image(img);
  };
  auto* figure = room->add_child(std::make_unique<Sprite>("Figure"));
  figure->set_texture(figure_frame(30));
  auto* rain = room->add_child(std::make_unique<Rain>());
  // Lies over all the room items before it, so each change below it has to be blended through the
  // veil. That alone must not make the compositor report the whole canvas.
  room->add_child(rect("Veil", 0, 0, CANVAS_WIDTH, CANVAS_HEIGHT, Color(0.1f, 0.1f, 0.3f, 0.25f)));
  auto rain_step = [&] {
    ++rain->step;
    // step is a plain field that the tree does not watch, so the redraw has to be asked for.
    rain->queue_redraw();
  };

  ViewportMapping mapping = ViewportMapping::for_window(333, 197);  // S = 2, uneven bars
  // TIGHT: at most a few times the pixels that changed (not the pane around them).
  enum class Expect { NOTHING, PART, TIGHT, WHOLE };
  struct Step {
    const char* what;
    std::function<void()> change;
    Expect expect;
  };
  Compositor comp;
  // Each step starts from the scene the previous one left: "dot moves without the layer" needs
  // "layer hidden" before it. Changes in a layer expect the whole frame, while room changes under
  // a visible layer expect a part.
  const std::vector<Step> steps = {
      {"first frame", [] {}, Expect::WHOLE},
      {"nothing changed", [] {}, Expect::NOTHING},
      {"dot moves under the layer", [&] { dot->set_position({21, 20}); }, Expect::PART},
      {"dots far apart change", [&] { dot->set_position({22, 21}); far_dot->set_position({101, 79}); }, Expect::PART},
      {"translucent glass tinted", [&] { glass->set_modulate(Color(1, 0.5f, 0.5f)); }, Expect::PART},
      {"dot leaves the canvas", [&] { dot->set_position({170, 20}); }, Expect::PART},
      {"sprite picture swapped", [&] { steam->set_texture(steam_frame(3)); }, Expect::PART},
      {"group tint changes its child", [&] { tinted->set_modulate(Color(0.5f, 0.6f, 1.0f)); }, Expect::PART},
      {"sprite half off the canvas", [&] { steam->set_position({157, 86}); }, Expect::PART},
      {"many scattered changes",
       [&] {
         dot->set_position({5, 5});
         far_dot->set_position({150, 5});
         steam->set_position({120, 70});
       },
       Expect::PART},
      {"rain steps", rain_step, Expect::TIGHT},
      {"a canvas-sized picture's figure swapped", [&] { figure->set_texture(figure_frame(33)); }, Expect::TIGHT},
      {"the canvas-sized picture flipped", [&] { figure->set_flip_h(true); }, Expect::TIGHT},
      {"rain steps over the moving dot", [&] { rain_step(); dot->set_position({70, 30}); }, Expect::TIGHT},
      {"dot hidden", [&] { dot->set_visible(false); }, Expect::PART},
      {"dot shown above the glass", [&] { dot->set_visible(true); dot->set_position({15, 65}); dot->set_z_index(1); },
       Expect::PART},
      {"layer item moves", [&] { panel->set_position({19, 18}); }, Expect::WHOLE},
      {"layer text changes", [&] { label->t = text_texture(Color(0, 1, 1)); label->queue_redraw(); }, Expect::WHOLE},
      {"layer hidden", [&] { layer->set_visible(false); }, Expect::WHOLE},
      {"dot moves without the layer", [&] { dot->set_position({40, 40}); }, Expect::PART},
      {"layer shown, dot moves", [&] { layer->set_visible(true); dot->set_position({20, 19}); }, Expect::WHOLE},
      {"window resized", [&] { mapping = ViewportMapping::for_window(500, 300); }, Expect::WHOLE},
      {"dot at the corner", [&] { dot->set_position({159, 89}); }, Expect::PART},
      {"contents lost", [&] { comp.invalidate(); }, Expect::WHOLE},
  };
  // Plays the backend's copy and is kept from step to step, so a rectangle missing from the report
  // leaves old pixels here and the comparison fails.
  Image screen;
  Image shown_before;
  for (const Step& step : steps) {
    step.change();
    const std::vector<Rect2i> rects = comp.update_frame(tree.root(), mapping);
    const Image& frame = comp.frame();
    // After a resize the copy starts out blank, so it can only match if the whole new frame is
    // reported.
    if (screen.size() != frame.size()) screen = Image(frame.width(), frame.height());
    long area = 0;
    for (const Rect2i& r : rects) {
      screen.blit_rect(frame, r, r.position());
      // Overlapping rectangles count twice, so reporting the same area again uses up the limits
      // below.
      area += static_cast<long>(r.w) * r.h;
    }
    Image full;
    // A fresh compositor in each step has no earlier frame to reuse, which makes its result
    // independent of the one under test.
    Compositor reference;
    reference.compose_frame(tree.root(), mapping, full);
    // This checks the reported rectangles, the next line the compositor's own frame. A correct
    // frame with a missing rectangle fails here only.
    EXPECT_TRUE(screen == full) << step.what;
    EXPECT_TRUE(frame == full) << step.what;
    const long whole = static_cast<long>(frame.width()) * frame.height();
    switch (step.expect) {
      case Expect::NOTHING: EXPECT_TRUE(rects.empty()) << step.what; break;
      // A twentieth of the 333 x 197 window is 3280 pixels, while a dot of one canvas pixel covers
      // 4 at scale 2.
      case Expect::PART: EXPECT_GT(area, 0) << step.what; EXPECT_LT(area, whole / 20) << step.what; break;
      case Expect::TIGHT: {
        long changed = 0;
        // Compares with the previous step's full picture, so both must have the same size: steps
        // marked TIGHT cannot directly follow a resize or come first.
        for (int y = 0; y < full.height(); ++y)
          for (int x = 0; x < full.width(); ++x) changed += full.get_pixel_rgba8(x, y) != shown_before.get_pixel_rgba8(x, y);
        EXPECT_GT(changed, 0) << step.what;
        // A rain step touches at most 12 streaks x 4 canvas pixels = 48, or 192 in the window,
        // which allows 576. The pane around the streaks would be about 8000.
        EXPECT_LE(area, 3 * changed) << step.what;
        // The canvas too is composed again only around what changed.
        long recomposed = 0;
        for (const Rect2i& r : comp.recomposed_canvas()) recomposed += static_cast<long>(r.w) * r.h;
        // Each canvas pixel fills scale x scale window pixels, so 192 changed in the window are 48
        // on the canvas.
        const long changed_canvas = changed / (mapping.scale * mapping.scale);
        // The constant leaves room for small changes, where the factor alone would be too strict:
        // 48 changed pixels allow 4 x 48 + 64 = 256.
        EXPECT_LE(recomposed, 4 * changed_canvas + 64) << step.what << ", changed canvas pixels " << changed_canvas;
        break;
      }
      case Expect::WHOLE: EXPECT_EQ(area, whole) << step.what; break;
    }
    // Stored after each step, not just the TIGHT ones, because the next step may need it for
    // comparison.
    shown_before = full;
  }
}
