// Pictures of the clouds, the visitors and the props in the real room (1x and 8x PNGs).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/compositor.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "game/calendar/year_state_schedule.h"
#include "game/clouds/cloud_scenario.h"
#include "game/props/room_props.h"
#include "game/visitors/window_visitors.h"
#include "previews/preview.h"
#include "support/room_harness.h"

using namespace sv;

namespace {

// Puts the preview's own clouds, visitors and props on the sprites of a started room. The room's
// frames are never stepped after that, so a picture shows just what the calls before it set. The
// room is declared ahead of these controllers and so destroyed after them, which keeps the nodes
// they point to alive.
struct Preview {
  std::string dir;
  test::RoomHarness room;
  Node* layers = nullptr;
  CloudScenario clouds;
  CatController* cat = nullptr;
  WindowVisitors visitors;
  RoomProps props;

  explicit Preview(const std::string& out) : dir(out) {
    room.set_now("2026-07-14T12:00");
    room.start();
    layers = room.director().get_node("Layers");
    auto sprite = [&](const std::string& path) { return layers->get_node_as<Sprite>(path); };
    clouds.setup(sprite("Cloud01"), sprite("Cloud02"), sprite("Cloud03"), 1234);
    // The room has configured its cat; the preview drives it without the room's frames.
    cat = layers->get_node_as<CatController>("Cat");
    cat->hide_cat();
    visitors.bind(cat);
    visitors.bird().bind(layers->get_node_as<CanvasItem>("Bird"), sprite("Bird/BirdSprite"));
    visitors.bird().load_textures(room.director().context().resources);
    props.bind({sprite("Calendar"),
                {sprite("Stickers/Sticker01"), sprite("Stickers/Sticker02"), sprite("Stickers/Sticker03"),
                 sprite("Stickers/Sticker04")},
                sprite("GreenBook"), sprite("Pen"), sprite("Cap"), sprite("Smoke")});
    props.load_textures(room.director().context().resources);
  }

  // Composes the canvas as it stands, without stepping a frame. With big false only the 1x file is
  // written.
  void shoot(const std::string& name, bool big = true) {
    Compositor compositor;
    Image canvas;
    compositor.compose_canvas(room.tree().root(), canvas);
    canvas.save_png(dir + "/" + name + "_1x.png");
    if (big) preview::upscale(canvas, 8).save_png(dir + "/" + name + "_8x.png");
  }
};

}  // namespace

TEST(EnvPreview, CloudsVisitorsAndProps) {
  Preview p(preview::folder("env"));
  DayState day;
  day.stickers = {1, 2, 3, 4};
  day.book_state = 2;
  day.pen_state = 2;
  day.cap_state = 2;
  p.props.apply_day(day, 195);
  p.visitors.apply_for_date("2026-01-01", 0, 0, 1, WindowBird::PHASE_DAY);
  // Keeps the bird out of the cloud pictures; it is forced on again for its own.
  p.visitors.bird().set_developer_mode(WindowBird::MODE_FORCED_OFF);
  if (p.cat) p.cat->hide_cat();

  for (int wind : {0, 1}) {
    p.clouds.reset_for_day(wind, 0, CloudScenario::WEATHER_CLOUDY, false);
    p.shoot("cloudy_wind" + std::to_string(wind));
    p.clouds.reset_for_day(wind, 0, CloudScenario::WEATHER_STORMY, false);
    p.shoot("stormy_wind" + std::to_string(wind));
  }
  p.clouds.reset_for_day(0, 2, CloudScenario::WEATHER_CLEAR, false);
  // 3000 steps of 1/60 s let the clouds drift for 50 s before the first picture; the 3600 steps
  // after it make the minute between the two.
  for (int i = 0; i < 60 * 50; ++i) p.clouds.update(1.0 / 60.0, 0, 2, false);
  p.shoot("clear_a");
  for (int i = 0; i < 60 * 60; ++i) p.clouds.update(1.0 / 60.0, 0, 2, false);
  p.shoot("clear_b_minute_later");
  // Puts the clouds back to a fixed start, so the pictures that follow do not depend on the drift
  // above.
  p.clouds.reset_for_day(0, 0, CloudScenario::WEATHER_CLEAR, false);

  p.cat->show_cat(-6);
  p.cat->update(5.0 + 3.5 / 6.0);  // mid-breath
  p.shoot("cat_day");
  p.cat->hide_cat();

  p.visitors.bird().set_developer_mode(WindowBird::MODE_FORCED_ON);
  // Looks for the first day on which the bird is both mirrored and moved to the right, and stops
  // with that day applied. If no day fits, the bird stays as day 359 left it.
  for (int d = 0; d < 360; ++d) {
    p.visitors.bird().apply_day(0, d);
    if (p.visitors.bird().is_flipped() && p.visitors.bird().x_offset() > 0) break;
  }
  p.shoot("bird_rest_mirrored");
  p.visitors.bird().start_animation_cycle(true);
  p.visitors.bird().update(1.0 / 6.0 + 0.01);
  p.shoot("bird_flick_mirrored");
  p.visitors.bird().set_developer_mode(WindowBird::MODE_FORCED_OFF);

  // The last three days are the first three plus 180. Only days 14 and 194 also get the 8x file.
  for (int v : {0, 14, 29, 180, 194, 209}) {
    p.props.apply_calendar_for_day(v);
    p.shoot("calendar_day" + std::to_string(v), v == 14 || v == 194);
  }
  // The ids go into the file name, so no picture overwrites another: an empty list gives
  // "stickers" and {2, 4} gives "stickers_2_4".
  for (const auto& stickers : std::vector<std::vector<int>>{{}, {1}, {2, 4}, {1, 3}, {1, 2, 3, 4}}) {
    day.stickers = stickers;
    p.props.apply_stickers_for_day(day, 0);
    std::string name = "stickers";
    for (int id : stickers) name += "_" + std::to_string(id);
    p.shoot(name, false);
  }
  day.cap_state = 2;
  // The loop above left its last list in day, so all four stickers are on the wall again here.
  p.props.apply_day(day, 100);
  p.shoot("cap2_smoke_frame1");
  p.props.update(1.0);
  p.shoot("cap2_smoke_frame4");
}
