// Pictures of the plant views in the real room: the sprout, the adult at each dryness, the
// topiary shapes, the leaf fall and the crumble, as single frames and sheets.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/compositor.h"
#include "engine/render/sprite.h"
#include "engine/resources/resource_loader.h"
#include "game/plant/plant_topiary_controller.h"
#include "game/plant_view/leaf_fall_controller.h"
#include "game/plant_view/plant_death_controller.h"
#include "game/plant_view/plant_palette_analyzer.h"
#include "game/plant_view/plant_sprout_controller.h"
#include "game/plant_view/plant_topiary_display.h"
#include "previews/preview.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using preview::upscale;

// The number is padded to two digits, so 1 gives flower_01.png. The loader lives only for this
// call; the returned reference keeps the texture.
TextureRef flower(int n) {
  char path[64];
  std::snprintf(path, sizeof path, "assets/room/sillvane/plant/flower_%02d.png", n);
  return ResourceLoader(SILLVANE_SOURCE_DIR).load_texture(path);
}

// Keeps one started room and takes its plant views in turn. The room owns the nodes, so the
// pointers are good while h lives.
struct Preview {
  test::RoomHarness h;
  std::string dir;
  Sprite* plant = nullptr;
  PlantSproutController* sprout = nullptr;
  PlantTopiaryDisplay* topiary = nullptr;
  PlantDeathController* death = nullptr;
  LeafFallController* leaves = nullptr;
  Compositor comp;

  explicit Preview(std::string d) : dir(std::move(d)) {
    h.set_now("2026-07-14T12:00");
    RoomDirector& room = h.start();
    h.step_frames(2);
    plant = room.get_node_as<Sprite>("Layers/Plant");
    sprout = room.get_node_as<PlantSproutController>("Layers/PlantSproutController");
    topiary = room.get_node_as<PlantTopiaryDisplay>("Layers/PlantTopiaryController");
    death = room.get_node_as<PlantDeathController>("Layers/PlantDeathController");
    leaves = room.get_node_as<LeafFallController>("Layers/LeafFallController");
  }
  // Must hold before any other method is called, because they use the five pointers without a
  // test.
  bool ready() const { return plant && sprout && topiary && death && leaves; }
  // The views are separate nodes and do not hide one another, so whatever was shown last has to be
  // cleared here or it would appear in the next picture.
  void hide_all() {
    plant->hide();
    sprout->hide_sprout();
    topiary->hide_topiary();
    death->cancel_and_clear();
    leaves->stop_and_clear();
  }
  // Draws the tree as it stands, without stepping a frame. One image is shared by all calls, so
  // the reference shows the new picture after the next call; copy or save it before that.
  const Image& canvas() {
    static Image img;
    comp.compose_canvas(h.tree().root(), img);
    return img;
  }
  void save(const std::string& name, const Image& img) { img.save_png(dir + "/" + name + ".png"); }
  void shoot(const std::string& name) {
    const Image& c = canvas();
    save(name + "_1x", c);
    save(name + "_8x", upscale(c, 8));
  }
  // Tiles of the canvas region `crop`, each drawn by `setup(i)`, `cols` to a row, scaled by `s`.
  void sheet(const std::string& name, int count, int cols, Rect2i crop, int s, const std::function<void(int)>& setup) {
    // Rounds up, so a part-filled row still gets its space: 9 tiles in 5 columns make (9 + 4) / 5
    // = 2 rows.
    const int rows = (count + cols - 1) / cols;
    // Each cell is 4 pixels larger than its tile and the tile sits 2 in, which leaves a border all
    // round. With a 64 pixel crop at scale 4 a cell is 260 wide, so tile 6 of 5 columns starts at
    // 262, 262.
    Image out(cols * (crop.w * s + 4), rows * (crop.h * s + 4));
    out.fill(Color(0.15f, 0.15f, 0.2f));
    for (int i = 0; i < count; ++i) {
      // Cleared before each setup, so a tile holds only what its own setup shows.
      hide_all();
      setup(i);
      const Image tile = upscale(canvas().get_region(crop), s);
      out.blit_rect(tile, {0, 0, tile.width(), tile.height()},
                    {(i % cols) * (crop.w * s + 4) + 2, (i / cols) * (crop.h * s + 4) + 2});
    }
    save(name, out);
  }
};

TEST(PlantViewPreview, EveryView) {
  Preview p(preview::folder("plant_view"));
  ASSERT_TRUE(p.ready());
  const TextureRef f1 = flower(1);
  const Rect2i plant_box{0, 0, 64, 64};

  // Sprout 0-4, bridge 5-9; then stage 4 and 8 dry 2, 4, 5 and with the light blocked.
  p.sheet("sprout_stages", 10, 5, {20, 2, 24, 16}, 10, [&](int i) {
    p.sprout->configure(f1, 0, 17);
    p.sprout->show_sprout(i, 0, false);
  });
  p.sheet("sprout_dry", 8, 4, {20, 2, 24, 16}, 10, [&](int i) {
    const int dry[] = {2, 4, 5, 0};
    // The fourth picture of each row is not dry but has its light blocked: i = 7 is stage 8,
    // dryness 0, blocked.
    p.sprout->configure(f1, 0, 17);
    p.sprout->show_sprout(i < 4 ? 4 : 8, dry[i % 4], i % 4 == 3);
  });
  // Adult 1, 5, 10, 15 (rows) at dry levels 0, 2, 4, 5 (columns).
  p.sheet("adult_dry", 16, 4, plant_box, 4, [&](int i) {
    const int stages[] = {1, 5, 10, 15}, levels[] = {0, 2, 4, 5};
    // Division picks the row and remainder the column: i = 6 is stage 5 at dry level 4.
    TintAnalysis a = PlantPaletteAnalyzer::build_tinted_texture(flower(stages[i / 4]), levels[i % 4]);
    p.plant->set_texture(a.texture);
    p.plant->show();
  });
  p.sheet("adult_all", 15, 5, plant_box, 3, [&](int i) {
    // The flower files count from 1, the tiles from 0.
    p.plant->set_texture(flower(i + 1));
    p.plant->show();
  });
  p.sheet("topiary", 9, 5, plant_box, 4, [&](int i) {
    // The tile number is used as an index, so the table must hold at least 9 entries.
    p.topiary->show_topiary(std::string(PlantTopiaryController::TOPIARY_DEFINITIONS[i].id));
  });

  p.hide_all();
  p.shoot("empty_pot");

  // A drying adult with leaves in the air.
  p.hide_all();
  TintAnalysis dry = PlantPaletteAnalyzer::build_tinted_texture(flower(12), 3);
  p.plant->set_texture(dry.texture);
  p.plant->show();
  // A fixed seed, given before the leaves are configured, so that the fall can be repeated.
  p.leaves->seed_rng(4);
  p.leaves->configure(dry.leaf_sources, 5, true);  // level 5 timing for a quick picture
  // Stops as soon as three leaves are in the air, and after 600 frames in any case, so a plant
  // that drops fewer cannot hang the run. The 40 frames after it let the leaves sink further.
  for (int f = 0; f < 600 && p.leaves->get_falling_count() < 3; ++f) p.h.step_frames(1);
  p.h.step_frames(40);
  p.shoot("adult_leaf_fall");
  p.save("adult_leaf_fall_crop", upscale(p.canvas().get_region(plant_box), 12));
  for (const LeafFallController::FallingLeaf& l : p.leaves->get_leaves())
    std::printf("leaf at %.1f, %.1f\n", l.position.x, l.position.y);

  // The crumble of the largest plant.
  p.hide_all();
  TintAnalysis last = PlantPaletteAnalyzer::build_tinted_texture(flower(15), 5);
  p.death->start_death_from_snapshot({last.all_plant_pixels, "ADULT"}, 65537 * 3);
  std::printf("crumble: %zu pixels, %.1f px/s, limit %d a frame\n", last.all_plant_pixels.size(),
              p.death->get_pixels_per_second(), p.death->get_release_limit_per_frame());
  // Carried on through both loops below, so each time is counted from the start of the crumble.
  int frame = 0;
  // Negative means that no empty queue has been seen yet; the first moment found is then kept.
  double queue_empty = -1;
  // At 60 frames a second these are 1, 3 and 6 seconds, as the file names say.
  for (const int at : {60, 180, 360}) {
    while (frame < at) {
      p.h.step_frames(1);
      ++frame;
    }
    p.shoot("crumble_" + std::to_string(at / 60) + "s");
  }
  // The limit of 3600 frames, one minute with the 360 already stepped, ends the run even if the
  // crumble does not.
  while (p.death->is_playing() && frame < 60 * 60) {
    p.h.step_frames(1);
    ++frame;
    if (queue_empty < 0 && p.death->get_remaining_source_pixel_count() == 0) queue_empty = frame / 60.0;
  }
  std::printf("crumble: queue empty at %.2f s, last pixel gone at %.2f s\n", queue_empty, frame / 60.0);
}

}  // namespace
}  // namespace sv
