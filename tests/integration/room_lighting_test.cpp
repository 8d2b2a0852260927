// The lighting and the trees on the real room scene: every subject of the room's table is found
// by name, the drawn sprites (not their moving parents) take the tints, and the overlay layers
// cover the window view but not the room in front of it.
#include <gtest/gtest.h>

#include "engine/render/compositor.h"
#include "engine/render/sprite.h"
#include "game/lighting/room_lighting_subjects.h"
#include "game/lighting/time_of_day_controller.h"
#include "game/trees/tree_season_renderer.h"
#include "game/trees/tree_wind_controller.h"
#include "support/room_harness.h"

namespace sv {
namespace {

TEST(RoomLighting, SubjectsOfTheRoomSceneAndTheNightLook) {
  test::RoomHarness harness;
  harness.set_now("2026-07-14T12:00");
  RoomDirector& room = harness.start();
  Node* layers = room.get_node("Layers");
  ASSERT_NE(layers, nullptr);
  auto* controller = layers->create_child<lighting::TimeOfDayController>();
  controller->setup(layers);
  EXPECT_EQ(lighting::register_room_lighting_subjects(*controller, layers),
            static_cast<int>(lighting::ROOM_LIGHTING_SUBJECTS.size()));
  EXPECT_TRUE(controller->is_subject_registered(layers->find_child("CatSprite")));
  EXPECT_FALSE(controller->is_subject_registered(layers->find_child("Cat")));
  EXPECT_FALSE(controller->is_subject_registered(layers->find_child("PlantTopiaryController")));
  EXPECT_NE(dynamic_cast<trees::TreeWindController*>(layers->find_child("TreeWindController")), nullptr);

  Compositor compositor;
  Image day, night;
  harness.step_frames(1);
  compositor.compose_canvas(harness.tree().root(), day);
  controller->apply_lighting(14, lighting::WEATHER_CLEAR, lighting::MODE_NIGHT);
  harness.step_frames(1);
  compositor.compose_canvas(harness.tree().root(), night);
  // The room darkens, and the stars show inside the window only: a star pixel is lit above the
  // dark sky around it.
  auto luma = [](const Image& im, int x, int y) {
    const Color c = im.get_pixel(x, y);
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  };
  EXPECT_LT(luma(night, 20, 20), luma(day, 20, 20) * 0.7f);  // the wall
  EXPECT_GT(luma(night, 63, 11), luma(night, 64, 11) + 0.2f);  // a star at (63, 11)
  controller->apply_lighting(14, lighting::WEATHER_CLEAR, lighting::MODE_DAY);
  harness.step_frames(1);
  Image back;
  compositor.compose_canvas(harness.tree().root(), back);
  EXPECT_TRUE(back == day);
}

}  // namespace
}  // namespace sv
