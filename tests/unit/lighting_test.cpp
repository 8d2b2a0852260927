/*
 * Follows the lighting from plain codes to pixels: an hour, a day and a seed give a mode, a moon
 * phase and the weather, these give a profile of tints and overlays, and the profile drives the
 * drawn layers and the tinted sprites. The first tests call the code functions and the profile
 * builder directly, then single layers are configured and their draw commands turned into pixels.
 * The fixture at the end puts a controller into a scene tree, where it creates the layers, finds
 * or is given its subjects and retints them. There setup comes before any lighting is applied.
 */
#include "engine/resources/resource_loader.h"
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/render/sprite.h"
#include "engine/scene/scene_tree.h"
#include "game/calendar/lighting_codes.h"
#include "game/lighting/lighting_profile.h"
#include "game/lighting/pixel_lighting_layer.h"
#include "game/lighting/time_of_day_controller.h"

namespace sv::lighting {
namespace {

// The tints are products of floats, so they are compared with a small tolerance, alpha included.
void expect_color(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5);
  EXPECT_NEAR(actual.g, expected.g, 1e-5);
  EXPECT_NEAR(actual.b, expected.b, 1e-5);
  EXPECT_NEAR(actual.a, expected.a, 1e-5);
}

// The distinct pixels a layer draws, and those of one colour.
std::set<std::pair<int, int>> drawn_pixels(PixelLightingLayer& layer, const Color* only = nullptr) {
  DrawContext context;
  layer._draw(context);
  std::set<std::pair<int, int>> pixels;
  for (const DrawCommand& c : context.commands()) {
    // The match is exact and includes alpha, so a caller must build the colour from the same float
    // values as the layer does.
    if (only && !(c.color == *only)) continue;
    // The end column and row are exclusive. Pixels are gathered per command, so one painted over
    // later still counts under its first colour, and overlapping rectangles count a pixel once.
    for (int y = c.rect.y; y < c.rect.end_y(); ++y)
      for (int x = c.rect.x; x < c.rect.end_x(); ++x) pixels.insert({x, y});
  }
  return pixels;
}

TEST(LightingCodes, PhaseTableCoversEveryHour) {
  // Night runs from 22 to 4, across midnight; morning covers 5 to 8, day 9 to 16, sunset 17 and
  // 18, evening 19 to 21.
  const LightingMode expected[24] = {
      LightingMode::NIGHT,   LightingMode::NIGHT,   LightingMode::NIGHT,   LightingMode::NIGHT,   LightingMode::NIGHT,
      LightingMode::MORNING, LightingMode::MORNING, LightingMode::MORNING, LightingMode::MORNING, LightingMode::DAY,
      LightingMode::DAY,     LightingMode::DAY,     LightingMode::DAY,     LightingMode::DAY,     LightingMode::DAY,
      LightingMode::DAY,     LightingMode::DAY,     LightingMode::SUNSET,  LightingMode::SUNSET,  LightingMode::EVENING,
      LightingMode::EVENING, LightingMode::EVENING, LightingMode::NIGHT,   LightingMode::NIGHT};
  for (int h = 0; h < 24; ++h) EXPECT_EQ(lighting_mode_for_hour(h), expected[h]) << "hour " << h;
  EXPECT_EQ(lighting_mode_for_phase("SUNSET"), LightingMode::SUNSET);
  // An unknown phase name falls back to day.
  EXPECT_EQ(lighting_mode_for_phase("whatever"), LightingMode::DAY);
}

TEST(LightingCodes, MoonPhaseByDayOfMonth) {
  // The cases sit mostly on the borders: 4 and 5 part the crescent from the waxing moon, 15 and 16
  // the full from the waning one. An index past the month, such as 40, keeps the last phase.
  const struct {
    int index;
    MoonPhase phase;
  } cases[] = {{0, MoonPhase::WAXING_CRESCENT}, {4, MoonPhase::WAXING_CRESCENT}, {5, MoonPhase::WAXING},
               {9, MoonPhase::ALMOST_FULL},     {12, MoonPhase::FULL},           {15, MoonPhase::FULL},
               {16, MoonPhase::WANING},         {23, MoonPhase::WANING},         {24, MoonPhase::NEWISH_CRESCENT},
               {29, MoonPhase::NEWISH_CRESCENT}, {40, MoonPhase::NEWISH_CRESCENT}};
  for (const auto& c : cases) EXPECT_EQ(moon_phase_for_month_day_index(c.index), c.phase) << c.index;
  // A running day index wraps after 30 days: 43 is index 13 of the next month, which lies in the
  // full range 12 to 15.
  EXPECT_EQ(moon_phase_for_day_index(30 + 13), MoonPhase::FULL);
}

TEST(LightingCodes, StormyRolls) {
  // The roll is the seed plus 37 for each day counted from one, modulo 100. Seed 0 on day 4 gives
  // 5 * 37 = 185, so 85. Seed -50 on day 0 gives -13, which is brought up to 87. For INT64_MAX the
  // parts are reduced before adding: 7 + 20 = 27.
  const struct {
    int64_t seed;
    int day;
    int roll;
    WeatherMode weather;
  } cases[] = {{0, 0, 37, WeatherMode::CLOUDY},
               {0, 4, 85, WeatherMode::CLOUDY},
               {63, 0, 0, WeatherMode::STORMY},
               {-50, 0, 87, WeatherMode::CLOUDY},  // never a negative remainder
               // A seed above 31 bits is used whole, and its sum cannot overflow.
               {int64_t{1} << 40, 0, static_cast<int>(((int64_t{1} << 40) + 37) % 100), WeatherMode::CLOUDY},
               {INT64_MAX, 359, static_cast<int>((INT64_MAX % 100 + 360 * 37 % 100) % 100), WeatherMode::STORMY}};
  for (const auto& c : cases) {
    EXPECT_EQ(stormy_roll(c.seed, c.day), c.roll) << c.seed << " day " << c.day;
    // A roll below 24 makes the day stormy, any other cloudy.
    EXPECT_EQ(weather_for_day(true, c.seed, c.day), c.roll < 24 ? WeatherMode::STORMY : WeatherMode::CLOUDY);
  }
  // Seed 63 on day 0 rolls 0 and would be stormy, but with the first argument false the roll does
  // not matter.
  EXPECT_EQ(weather_for_day(false, 63, 0), WeatherMode::CLEAR);
}

TEST(LightingProfile, WeatherAdjustsTheModeLook) {
  const LightingProfile stormy_night = build_lighting_profile(LightingMode::NIGHT, WeatherMode::STORMY, 0);
  expect_color(stormy_night.sky_overlay, {0.05f, 0.075f, 0.135f, 0.505f});
  expect_color(stormy_night.tint_for(ROLE_SKY), {0.084f, 0.144f, 0.319f, 1.0f});
  expect_color(stormy_night.tint_for(ROLE_CLOUDS), {0.28f, 0.32f, 0.4f, 0.95f});
  // The storm leaves the window frame at its plain night tint; the same numbers are expected under
  // a clear night in RegistrationScanAndRefusals.
  expect_color(stormy_night.tint_for(ROLE_WINDOW_FRAME), {0.46f, 0.5f, 0.62f, 1.0f});

  const LightingProfile cloudy_noon = build_lighting_profile(LightingMode::DAY, WeatherMode::CLOUDY, 0);
  expect_color(cloudy_noon.tint_for(ROLE_TREES), {0.66f, 0.7f, 0.68f, 1.0f});
  // White is the neutral tint, since tints multiply: clouds dull the trees outside but leave the
  // room wall alone by day. An unknown role gets white too, so a wrong name changes no colour.
  expect_color(cloudy_noon.tint_for(ROLE_ROOM_WALL), Color::white());
  expect_color(cloudy_noon.tint_for("NOT_A_ROLE"), Color::white());

  const LightingProfile sunset = build_lighting_profile(LightingMode::SUNSET, WeatherMode::CLEAR, 14);
  expect_color(sunset.room_overlay, {0.7f, 0.16f, 0.02f, 0.18f});
  EXPECT_EQ(sunset.moon_phase, MoonPhase::FULL);
}

TEST(PixelLightingLayer, VisibilityByKindModeAndWeather) {
  // Several conditions meet here: the sky layer stays hidden by day even in a storm, the moon and
  // stars need a dark mode but not a clear sky, and rain and drops need a storm.
  const struct {
    LayerKind kind;
    LightingMode mode;
    WeatherMode weather;
    bool visible;
  } cases[] = {{LayerKind::SKY, LightingMode::DAY, WeatherMode::STORMY, false},
               {LayerKind::ROOM_OVERLAY, LightingMode::MORNING, WeatherMode::CLEAR, true},
               {LayerKind::CELESTIAL, LightingMode::DAY, WeatherMode::CLEAR, false},
               {LayerKind::CELESTIAL, LightingMode::NIGHT, WeatherMode::STORMY, true},
               {LayerKind::OUTSIDE_RAIN, LightingMode::DAY, WeatherMode::STORMY, true},
               {LayerKind::GLASS_DROPS, LightingMode::NIGHT, WeatherMode::CLOUDY, false}};
  for (const auto& c : cases) {
    PixelLightingLayer layer;
    layer.configure(c.kind, c.mode, build_lighting_profile(c.mode, c.weather, 0));
    EXPECT_EQ(layer.is_visible(), c.visible) << layer_kind_text(c.kind) << " " << static_cast<int>(c.mode);
  }
}

TEST(PixelLightingLayer, EveryMoonPhaseIsSeenWholeThroughTheGlass) {
  // The room's wall picture: the moon may only draw where it is transparent (the glass), so
  // neither the frame nor a bar hides any of the phase's lit pixels.
  const TextureRef wall = ResourceLoader(SILLVANE_SOURCE_DIR).load_texture("assets/room/sillvane/wall.png");
  ASSERT_TRUE(wall);
  const Color clear_moon{0.87f, 0.9f, 0.96f, 0.95f};
  // Craters use the moon's alpha of 0.95 times 0.95. The product is written out so that the exact
  // colour match in drawn_pixels succeeds.
  const Color crater{0.73f, 0.79f, 0.88f, 0.95f * 0.95f};
  const struct {
    // Waxing and waning shapes have equal sizes: 107 pixels on index 6 and on 20, 47 for both
    // crescents.
    int month_day_index;
    std::size_t lit_pixels;  // of the phase's shape
  } cases[] = {{0, 47}, {6, 107}, {10, 159}, {14, 197}, {20, 107}, {27, 47}};
  for (const auto& c : cases) {
    PixelLightingLayer layer;
    layer.configure(LayerKind::CELESTIAL, LightingMode::NIGHT,
                    build_lighting_profile(LightingMode::NIGHT, WeatherMode::CLEAR, c.month_day_index));
    // Body and crater pixels are joined in one set, so a pixel drawn in both colours counts once.
    auto moon = drawn_pixels(layer, &clear_moon);
    for (const auto& p : drawn_pixels(layer, &crater)) moon.insert(p);
    int lit = 0;
    const MoonPhase phase = moon_phase_for_month_day_index(c.month_day_index);
    // The scan covers offsets up to 8 from the moon's centre, and each true result adds 1. This
    // gives the size of the shape apart from where it is drawn.
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx) lit += PixelLightingLayer::moon_surface_visible(phase, dx, dy);
    EXPECT_EQ(static_cast<std::size_t>(lit), c.lit_pixels) << c.month_day_index;
    // Equal sizes mean that no lit pixel was left out; the loop after it checks that those drawn
    // lie on fully transparent wall pixels.
    EXPECT_EQ(moon.size(), static_cast<std::size_t>(lit)) << "visible share of day " << c.month_day_index + 1;
    for (const auto& [x, y] : moon) EXPECT_EQ(wall->image().get_pixel(x, y).a, 0.0f) << x << "," << y;
  }
  int disc = 0;
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -8; dx <= 8; ++dx) disc += PixelLightingLayer::moon_surface_visible(MoonPhase::FULL, dx, dy);
  // 197 is also the number of whole offsets with dx * dx + dy * dy <= 64, a disc of radius 8.
  EXPECT_EQ(disc, 197);
}

TEST(PixelLightingLayer, StarsAndMoonAlphaFollowTheWeather) {
  const struct {
    WeatherMode weather;
    std::size_t stars;
    float star_alpha;
    float moon_alpha;
  } cases[] = {{WeatherMode::CLEAR, 5, 0.82f, 0.95f}, {WeatherMode::CLOUDY, 5, 0.35f, 0.55f}, {WeatherMode::STORMY, 0, 0, 0.24f}};
  // A storm removes the stars, while the moon only dims and keeps its whole shape.
  for (const auto& c : cases) {
    PixelLightingLayer layer;
    layer.configure(LayerKind::CELESTIAL, LightingMode::NIGHT, build_lighting_profile(LightingMode::NIGHT, c.weather, 14));
    const Color star{0.92f, 0.95f, 1.0f, c.star_alpha};
    const Color moon{0.87f, 0.9f, 0.96f, c.moon_alpha};
    EXPECT_EQ(drawn_pixels(layer, &star).size(), c.stars);
    // The full 197 pixels come in the body colour alone, because the disc is drawn whole and the
    // craters go over it.
    EXPECT_EQ(drawn_pixels(layer, &moon).size(), 197u);
  }
}

TEST(PixelLightingLayer, RainStepsEveryEighteenHundredthsAndWraps) {
  PixelLightingLayer rain;
  rain.configure(LayerKind::OUTSIDE_RAIN, LightingMode::DAY, build_lighting_profile(LightingMode::DAY, WeatherMode::STORMY, 0));
  // 0.17 s is just short of the 0.18 s step, so nothing moves yet, but the time is kept for the
  // next call.
  rain._process(0.17);
  EXPECT_EQ(rain.get_rain_step(), 0);
  rain._process(0.05);  // 0.22: one step, the surplus dropped
  EXPECT_EQ(rain.get_rain_step(), 1);
  EXPECT_EQ(rain.get_rain_timer(), 0.0);
  rain._process(1.0);  // a long frame still steps once
  EXPECT_EQ(rain.get_rain_step(), 2);

  // Rain falls one row per step, 48 + 11 = 59. Glass drops move on every second step, so 11 steps
  // add 5 rows and 3 steps add 1.
  EXPECT_EQ(PixelLightingLayer::outside_rain_row(48, 11), 59);
  EXPECT_EQ(PixelLightingLayer::outside_rain_row(48, 0), 48);
  EXPECT_EQ(PixelLightingLayer::outside_rain_row(8, 11), 19);
  EXPECT_EQ(PixelLightingLayer::glass_drop_row(48, 11), 53);
  EXPECT_EQ(PixelLightingLayer::glass_drop_row(15, 3), 16);

  PixelLightingLayer at_eleven;
  at_eleven.configure(LayerKind::OUTSIDE_RAIN, LightingMode::DAY, build_lighting_profile(LightingMode::DAY, WeatherMode::STORMY, 0));
  // Each frame of 0.2 s passes the step time once and drops the surplus, so eleven frames give
  // step 11 and the streak from row 48 stands at row 59.
  for (int i = 0; i < 11; ++i) at_eleven._process(0.2);
  const auto pixels = drawn_pixels(at_eleven);
  EXPECT_TRUE(pixels.count({68, 59}));
  EXPECT_TRUE(pixels.count({69, 60}));  // the slanted tail

  // On a day whose wind blows right to left the streaks slant the other way.
  at_eleven.set_wind_direction(1);
  // The head of the streak stays at column 68; only the tail changes sides, from column 69 to 67.
  const auto mirrored = drawn_pixels(at_eleven);
  EXPECT_TRUE(mirrored.count({68, 59}));
  EXPECT_TRUE(mirrored.count({67, 60}));
  EXPECT_FALSE(mirrored.count({69, 60}));

  PixelLightingLayer hidden;
  hidden.configure(LayerKind::OUTSIDE_RAIN, LightingMode::DAY, build_lighting_profile(LightingMode::DAY, WeatherMode::CLEAR, 0));
  // A hidden rain layer does not advance, however long the frame, so it costs no redraws in clear
  // weather.
  hidden._process(1.0);
  EXPECT_EQ(hidden.get_rain_step(), 0);
}

TEST(PixelLightingLayer, TransparentOverlayDrawsNothing) {
  LightingProfile profile;
  profile.sky_overlay = Color{1, 0, 0, 0};
  PixelLightingLayer layer;
  layer.configure(LayerKind::SKY, LightingMode::NIGHT, profile);
  // Visibility follows the kind and mode, not the alpha: the layer is shown at night, yet an
  // overlay with alpha 0 issues no draw command.
  EXPECT_TRUE(layer.is_visible());
  EXPECT_TRUE(drawn_pixels(layer).empty());
}

// Builds a small room with one subject registered by hand and one found by its tag. The tree owns
// the nodes, and the raw pointers here only look at them, so a test that removes a node must stop
// using its pointer.
class TimeOfDayControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto root = std::make_unique<CanvasItem>("Room");
    layers = root->create_child<CanvasItem>("Layers");
    wall = layers->create_child<Sprite>("WallBase");
    // A base colour other than white shows whether a tint is multiplied with the sprite's own
    // colour or simply replaces it.
    wall->set_self_modulate(Color{0.5f, 1.0f, 1.0f, 1.0f});
    tagged = layers->create_child<Sprite>("Frame");
    // Group and role must be set before setup runs, since its scan picks up subjects by them.
    tagged->add_to_group(TimeOfDayController::GROUP);
    tagged->set_meta(TimeOfDayController::META_ROLE, Variant(ROLE_WINDOW_FRAME));
    controller = layers->create_child<TimeOfDayController>();
    tree.set_current_scene(std::move(root));
    controller->setup(layers);
    controller->register_subject(wall, ROLE_ROOM_WALL);
  }
  SceneTree tree;
  CanvasItem* layers = nullptr;
  Sprite* wall = nullptr;
  Sprite* tagged = nullptr;
  TimeOfDayController* controller = nullptr;
};

// A code out of range (a developer override, a damaged value) shows the nearest look.
TEST_F(TimeOfDayControllerTest, CodesOutOfRangeShowTheNearestLook) {
  // Holds what can be seen of the lighting through the subjects and the queries, so one comparison
  // covers tints, codes, moon and rain.
  struct Look {
    Color wall;
    Color frame;
    LightingMode mode;
    WeatherMode weather;
    int month_day;
    bool moon;
    bool rain;
    bool operator==(const Look&) const = default;
  };
  auto look_after = [&](int month_day_index, int weather, int mode) {
    controller->apply_lighting(month_day_index, weather, mode);
    return Look{wall->get_self_modulate(),         tagged->get_self_modulate(),  controller->get_mode(),
                controller->get_weather(),         controller->get_month_day_number(), controller->is_moon_visible(),
                controller->is_rain_visible()};
  };
  // The near values are the ends of the ranges: day 99 becomes 29 and -3 becomes 0, mode 9 becomes
  // night and -2 becomes morning. In the last case the day is valid and must stay 12.
  const struct {
    int day, weather, mode;     // out of range
    int near_day, near_weather, near_mode;
  } cases[] = {{99, 7, 9, 29, WEATHER_STORMY, MODE_NIGHT},
               {-3, -1, -2, 0, WEATHER_CLEAR, MODE_MORNING},
               {12, 3, 5, 12, WEATHER_STORMY, MODE_NIGHT}};
  for (const auto& c : cases) {
    const Look out = look_after(c.day, c.weather, c.mode);
    // Without this change the second call could do nothing at all and the looks would still be
    // equal.
    controller->apply_lighting(14, WEATHER_CLOUDY, MODE_DAY);  // something else between
    EXPECT_TRUE(out == look_after(c.near_day, c.near_weather, c.near_mode)) << c.day << "/" << c.weather << "/" << c.mode;
  }
}

TEST_F(TimeOfDayControllerTest, TintsFromTheStoredBaseNeverOnTopOfATint) {
  controller->apply_mode(MODE_NIGHT);
  const Color night = wall->get_self_modulate();
  // The wall's red is 0.5 * 0.48 = 0.24. Tinting the tinted colour again would give about 0.115,
  // which the repeated call below rules out.
  expect_color(night, Color{0.5f * 0.48f, 0.5f, 0.62f, 1.0f});
  controller->apply_mode(MODE_NIGHT);
  EXPECT_EQ(wall->get_self_modulate(), night);
  controller->set_weather_mode(WEATHER_STORMY);
  controller->apply_mode(MODE_SUNSET);
  controller->set_weather_mode(WEATHER_CLEAR);
  controller->apply_mode(MODE_DAY);
  // After a storm and a sunset the exact base returns, because each tint starts from the stored
  // colour and clear day multiplies by white. No rounding may build up, hence the exact
  // comparison.
  EXPECT_EQ(wall->get_self_modulate(), (Color{0.5f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(tagged->get_self_modulate(), Color::white());
}

TEST_F(TimeOfDayControllerTest, RegistrationScanAndRefusals) {
  EXPECT_TRUE(controller->is_subject_registered(tagged));  // found by its tag and role
  controller->apply_mode(MODE_NIGHT);
  expect_color(tagged->get_self_modulate(), {0.46f, 0.5f, 0.62f, 1.0f});

  // A second registration keeps one record, the new role and the first captured base.
  controller->register_subject(wall, ROLE_PLANT);
  int records = 0;
  // Records are compared by node address, so a duplicate for the same sprite would count as 2.
  for (const LightingSubject& s : controller->subjects()) records += s.node == wall;
  EXPECT_EQ(records, 1);
  EXPECT_EQ(wall->get_meta(TimeOfDayController::META_ROLE).as_string(), ROLE_PLANT);
  // The new role shows at once, without another apply_mode. The wall is already tinted for night
  // here, so taking its present colour as the base would give 0.24 * 0.36 instead of 0.5 * 0.36.
  expect_color(wall->get_self_modulate(), Color{0.5f * 0.36f, 0.44f, 0.46f, 1.0f});

  auto* debug = layers->create_child<Sprite>("Debug");
  // The debug role is refused, so such nodes keep their colours under any lighting. A null node is
  // passed in next and must do no harm.
  controller->register_subject(debug, ROLE_UI_DEBUG);
  controller->register_subject(nullptr, ROLE_DECOR);
  EXPECT_FALSE(controller->is_subject_registered(debug));

  // A freed subject is skipped; its record stays.
  const std::size_t before = controller->subjects().size();
  // remove_child hands over ownership, so the reset destroys the sprite while the controller still
  // has its record. The next apply_mode must notice this, and tagged may not be used from here on.
  std::unique_ptr<Node> gone = layers->remove_child(tagged);
  gone.reset();
  controller->apply_mode(MODE_SUNSET);
  EXPECT_EQ(controller->subjects().size(), before);
}

TEST_F(TimeOfDayControllerTest, LayersAndQueries) {
  const struct {
    LayerKind kind;
    int z;
  } layers_expected[] = {{LayerKind::SKY, 6}, {LayerKind::CELESTIAL, 7}, {LayerKind::OUTSIDE_RAIN, 90},
                         {LayerKind::GLASS_DROPS, 95}, {LayerKind::ROOM_OVERLAY, 130}};
  for (const auto& l : layers_expected) {
    PixelLightingLayer* layer = controller->get_layer(l.kind);
    // Stops the test before a missing layer is dereferenced.
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->get_effective_z_index(), l.z);
    EXPECT_FALSE(layer->is_visible());  // day, clear
  }
  controller->setup(layers);  // a second setup reuses the layers
  // The three children are the wall, the frame and the controller; the five layers are added
  // beside them. A setup that did not reuse them would leave 13.
  EXPECT_EQ(layers->get_child_count(), 3 + 5);

  controller->apply_lighting(16, WEATHER_STORMY, MODE_NIGHT);
  EXPECT_EQ(controller->get_mode(), LightingMode::NIGHT);
  EXPECT_EQ(controller->get_weather(), WeatherMode::STORMY);
  EXPECT_EQ(controller->get_moon_phase_name(), "Waning");
  // The day number counts from one, so index 16 is day 17.
  EXPECT_EQ(controller->get_month_day_number(), 17);
  EXPECT_TRUE(controller->is_moon_visible());
  EXPECT_TRUE(controller->is_rain_visible());
  EXPECT_TRUE(controller->get_layer(LayerKind::OUTSIDE_RAIN)->is_visible());

  controller->set_month_day_index(99);  // clamped, and at night the moon follows
  // 99 is limited to 29, the last crescent. The phase is read from the layer's own profile, which
  // shows that the change got through to what is drawn.
  EXPECT_EQ(controller->get_layer(LayerKind::CELESTIAL)->get_profile().moon_phase, MoonPhase::NEWISH_CRESCENT);
}

TEST_F(TimeOfDayControllerTest, RedrawsOnlyWhenThePictureChanges) {
  controller->apply_lighting(3, WEATHER_STORMY, MODE_NIGHT);
  // The first look has already asked for a redraw, so the flag is cleared to watch the repeated
  // calls alone.
  tree.clear_redraw();
  controller->apply_lighting(3, WEATHER_STORMY, MODE_NIGHT);  // the same look again
  controller->set_month_day_index(4);                         // the same moon phase
  EXPECT_FALSE(tree.needs_redraw());

  // Rain redraws at its steps only; the glass drops move every second step.
  tree.process_frame(0.1);
  EXPECT_FALSE(tree.needs_redraw());
  tree.process_frame(0.1);
  EXPECT_TRUE(tree.needs_redraw());
  EXPECT_EQ(controller->get_layer(LayerKind::OUTSIDE_RAIN)->get_rain_step(), 1);

  // The rain step has set the flag, so it is cleared again; otherwise the jump from a crescent to
  // the full moon would prove nothing.
  tree.clear_redraw();
  controller->set_month_day_index(14);  // a new moon phase at night
  EXPECT_TRUE(tree.needs_redraw());
}

}  // namespace
}  // namespace sv::lighting
