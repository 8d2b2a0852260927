// Pictures of the room in its lights, weathers, moons, seasons and wind (1x and 8x PNGs, and
// sheets of four).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/compositor.h"
#include "engine/render/sprite.h"
#include "game/lighting/lighting_module.h"
#include "game/lighting/time_of_day_controller.h"
#include "game/trees/tree_season_renderer.h"
#include "game/trees/tree_wind_controller.h"
#include "previews/preview.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using lighting::TimeOfDayController;
using trees::TreeSeasonRenderer;
using trees::TreeWindController;

// Holds a started room and the nodes the pictures are made from. The harness owns the nodes, so
// the raw pointers are good only while it runs. A fatal failure in SetUp keeps the test body from
// running, so the body can use the pointers asserted there.
class LightingPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    out_dir = preview::folder("lighting");
    harness.set_now("2026-07-14T12:00");
    RoomDirector& room = harness.start();
    layers = room.get_node("Layers");
    ASSERT_NE(layers, nullptr);
    auto* lighting = room.find_module<lighting::LightingModule>();
    ASSERT_NE(lighting, nullptr);
    controller = lighting->controller();
    ASSERT_NE(controller, nullptr);
    trees_sprite = dynamic_cast<Sprite*>(layers->find_child("Trees"));
    wind = dynamic_cast<TreeWindController*>(layers->find_child("TreeWindController"));
    ASSERT_NE(wind, nullptr);
  }

  // The texture and the wind come from the same analysis, so the moving parts match the trees that
  // are drawn. The timing seed takes the month's first day, counting 30 days to a month: month 6
  // gives day 180.
  void show_month(int month, int strength) {
    const trees::TreeAnalysis& a = cache.get(ResourceLoader(SILLVANE_SOURCE_DIR), month, kYearSeed);
    trees_sprite->set_texture(a.texture);
    wind->configure(a, strength, 0, TreeWindController::layout_seed_for(kYearSeed),
                    TreeWindController::timing_seed_for(kYearSeed, month * 30, strength));
  }

  // One frame is stepped first, so the room takes up what was just set before it is drawn. The
  // picture is also kept in shots, so the order of the calls decides which four share a sheet.
  void shoot(const std::string& name) {
    harness.step_frames(1);
    Image canvas;
    compositor.compose_canvas(harness.tree().root(), canvas);
    canvas.save_png(out_dir + "/" + name + "_1x.png");
    preview::upscale(canvas, 8).save_png(out_dir + "/" + name + "_8x.png");
    shots.push_back(canvas);
  }

  // Four pictures at 4x on one 2 x 2 sheet, to look at side by side.
  void write_sheets() {
    for (std::size_t first = 0; first < shots.size(); first += 4) {
      Image sheet(160 * 8, 90 * 8);
      // The bound handles a last sheet that is not full: 22 pictures make five full sheets and one
      // with two.
      for (std::size_t k = first; k < std::min(first + 4, shots.size()); ++k) {
        // Picture 3 of a sheet lands at 640, 360, the lower right. Dividing x and y by 4 repeats
        // each pixel of the 160 x 90 canvas four times both ways.
        const int ox = static_cast<int>((k - first) % 2) * 640;
        const int oy = static_cast<int>((k - first) / 2) * 360;
        for (int y = 0; y < 360; ++y)
          for (int x = 0; x < 640; ++x) sheet.set_pixel_rgba8(ox + x, oy + y, shots[k].get_pixel_rgba8(x / 4, y / 4));
      }
      sheet.save_png(out_dir + "/sheet_" + std::to_string(first / 4) + ".png");
    }
  }

  // Fixed, so the trees and the wind get the same seeds on each run and pictures can be compared.
  static constexpr int64_t kYearSeed = 953403427;
  std::string out_dir;
  test::RoomHarness harness;
  Node* layers = nullptr;
  TimeOfDayController* controller = nullptr;
  Sprite* trees_sprite = nullptr;
  TreeWindController* wind = nullptr;
  trees::TreeMonthCache cache;
  Compositor compositor;
  std::vector<Image> shots;
};

TEST_F(LightingPreview, ModesWeathersMoonsSeasonsAndWind) {
  show_month(6, TreeWindController::WIND_NONE);
  const char* modes[] = {"morning", "day", "sunset", "evening", "night"};
  // The index is passed as the lighting mode, so the names must stand in the order of the mode
  // numbers; otherwise the files would be labelled wrongly.
  for (int m = 0; m < 5; ++m) {
    controller->apply_lighting(14, lighting::WEATHER_CLEAR, m);
    shoot(std::string("mode_") + modes[m]);
  }
  for (int weather : {lighting::WEATHER_CLOUDY, lighting::WEATHER_STORMY}) {
    for (int mode : {lighting::MODE_DAY, lighting::MODE_NIGHT}) {
      controller->apply_lighting(14, weather, mode);
      harness.step_seconds(0.5);  // a few rain steps
      shoot(lighting::weather_to_string(weather) + "_" + lighting::mode_to_string(mode));
    }
  }
  const int moon_days[] = {2, 7, 10, 14, 20, 27};
  for (int d : moon_days) {
    controller->apply_lighting(d, lighting::WEATHER_CLEAR, lighting::MODE_NIGHT);
    shoot("moon_" + std::to_string(d));
  }
  for (int month : {0, 3, 6, 9}) {
    show_month(month, TreeWindController::WIND_NONE);
    controller->apply_lighting(0, lighting::WEATHER_CLEAR, lighting::MODE_DAY);
    shoot("season_" + TreeSeasonRenderer::get_season_name(month) + "_" + std::to_string(month));
  }
  show_month(6, TreeWindController::WIND_MEDIUM);
  controller->apply_lighting(0, lighting::WEATHER_CLEAR, lighting::MODE_DAY);
  shoot("wind_step0");
  // The 0.02 s carries the wind past the end of its phase instead of stopping right on the edge.
  harness.step_seconds(wind->get_phase_interval() + 0.02);
  shoot("wind_step1");
  // Stays on once set, so this has to be the last picture.
  wind->set_debug_draw_tree_analysis(true);
  shoot("wind_debug");
  // Reads the pictures collected by shoot, so it must follow the last of them.
  write_sheets();
}

}  // namespace
}  // namespace sv
