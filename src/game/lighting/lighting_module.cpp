/*
 * Condenses the day view's mode, weather, wind and clock into one `Look` and hands its values to
 * the time-of-day controller, the dust, the rain, the city windows and the warm light. `bind`
 * comes first and fills the node pointers; `apply` skips the ones that are null. `update` builds a
 * fresh `Look` and calls `apply` when it differs from `applied_`. Developer buttons write
 * overrides into the context and raise refresh flags, and the lighting flag leads back to `apply`.
 */
#include "game/lighting/lighting_module.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/sprite.h"
#include "game/lighting/city_window_lights.h"
#include "game/lighting/pixel_lighting_layer.h"
#include "game/lighting/room_lighting_subjects.h"
#include "game/lighting/room_warm_light.h"
#include "game/lighting/time_of_day_controller.h"
#include "game/window_view/window_dust_controller.h"

namespace sv::lighting {

namespace {
constexpr const char* kLampGlowPath = "assets/room/sillvane/lamps_lit.png";
}  // namespace

// Without a `Layers` node this stops early, and the controller, city and warm light pointers keep
// the values they had, null by default.
void LightingModule::bind(Node& room, RoomContext& ctx) {
  dust_ = room.get_node_as<WindowDustController>("Layers/WindowDust");
  Node* layers = room.get_node("Layers");
  if (!layers) return;
  // A child already there with this name and type is reused, so binding again adds no second one.
  // A child of another type fails the cast and a new controller is created.
  controller_ = dynamic_cast<TimeOfDayController*>(layers->find_child("TimeOfDayController", false));
  if (!controller_) controller_ = layers->create_child<TimeOfDayController>("TimeOfDayController");
  cat_sprite_ = dynamic_cast<CanvasItem*>(layers->find_child("CatSprite"));
  bird_sprite_ = dynamic_cast<CanvasItem*>(layers->find_child("BirdSprite"));
  topiary_sprite_ = dynamic_cast<CanvasItem*>(layers->find_child("TopiarySprite"));
  controller_->setup(layers);
  register_room_lighting_subjects(*controller_, layers);
  // Created after the overlay layers: the lit windows share the sky veil's order and draw over it.
  city_lights_ = dynamic_cast<CityWindowLights*>(layers->find_child("CityWindowLights", false));
  if (!city_lights_) city_lights_ = layers->create_child<CityWindowLights>("CityWindowLights");
  // Gives an empty `Image` when the sprite is absent or has no texture, so `set_pictures` receives
  // two images either way.
  auto image_of = [&room](const char* path) {
    auto* sprite = room.get_node_as<Sprite>(path);
    return sprite && sprite->get_texture() ? sprite->get_texture()->image() : Image();
  };
  city_lights_->set_pictures(image_of("Layers/Bildings"), image_of("Layers/Trees"));
  warm_light_ = dynamic_cast<RoomWarmLight*>(layers->find_child("RoomWarmLight", false));
  if (!warm_light_) warm_light_ = layers->create_child<RoomWarmLight>("RoomWarmLight");
  // After a failed load the pools of light are still drawn, because `RoomWarmLight::_draw` tests
  // the glow texture before using it.
  if (TextureRef glow = ctx.resources.load_texture(kLampGlowPath)) warm_light_->set_lamp_glow(std::move(glow));
  else log_warning("lamps_lit.png texture is missing.");
}

LightingModule::Look LightingModule::wanted(const RoomContext& ctx) {
  Look look;
  // Negative indices count as 0 and the result stays within 0 to 29: day 44 gives 14. The -1 a
  // `Look` starts with is therefore never wanted, which makes the first `update` apply.
  look.month_day_index = std::max(0, ctx.view.visual_day_index) % 30;
  look.weather = ctx.view.weather;
  look.mode = ctx.view.lighting_mode;
  look.wind_direction = ctx.view.tree_wind_direction;
  // A night belongs to the evening it began on, so its windows stay the same past midnight.
  const bool small_hours = ctx.view.display_minutes < 5 * 60;
  // Index 13 at minute 60 gives 12, the same as index 12 at minute 1380. Adding 360 before the
  // second remainder keeps it non-negative: index 0 at minute 60 gives 359, not -1.
  const int night_day = ((std::max(0, ctx.view.visual_day_index) - (small_hours ? 1 : 0)) % 360 + 360) % 360;
  // The mask keeps the low 31 bits, so the year's part cannot be negative. The day factor runs
  // from 1 to 360, so day 0 adds a multiple too.
  look.night_seed = (ctx.year_seed & 2147483647LL) + (night_day + 1) * CityWindowLights::NIGHT_SEED_MULTIPLIER;
  look.after_midnight = small_hours;
  return look;
}

void LightingModule::update(RoomContext& ctx, double) {
  if (!(wanted(ctx) == applied_)) apply(ctx);
}

void LightingModule::apply(RoomContext& ctx) {
  // Recorded before anything is passed on, so the next `update` finds no difference and leaves the
  // nodes alone.
  applied_ = wanted(ctx);
  if (controller_) {
    controller_->apply_lighting(applied_.month_day_index, static_cast<int>(applied_.weather),
                                static_cast<int>(applied_.mode));
  }
  if (dust_) dust_->set_lighting_context(applied_.mode, applied_.weather);
  if (controller_) {
    if (PixelLightingLayer* rain = controller_->get_layer(LayerKind::OUTSIDE_RAIN)) rain->set_wind_direction(applied_.wind_direction);
  }
  if (city_lights_) city_lights_->configure(applied_.mode, applied_.night_seed, applied_.after_midnight);
  if (warm_light_) warm_light_->configure(applied_.mode);
}

// ---- developer tools ----------------------------------------------------------------------------

namespace {

// Indexed by the numeric mode, in the order of `kModeLooks`. The same number goes into the button
// id and the override, so order and length must match the loops to 5 below.
constexpr const char* kModeNames[] = {"MORN", "DAY", "SET", "EVEN", "NITE"};
constexpr const char* kWeatherNames[] = {"CLEAR", "CLOUDY", "STORM"};

const char* yes_no(bool v) { return v ? "YES" : "NO"; }

// What a sprite is tinted with: the lighting sets its self-modulate, a parent may add its own.
std::string tint_text(const CanvasItem& item) {
  const Color m = item.get_modulate(), s = item.get_self_modulate();
  // Only the item's own two colours are multiplied; its ancestors are not read. A modulate red of
  // 0.5 and a self-modulate red of 0.46 give 0.23.
  const Color c(m.r * s.r, m.g * s.g, m.b * s.b, m.a * s.a);
  return format("#%02X%02X%02X%02X", c.r8(), c.g8(), c.b8(), c.a8());
}

}  // namespace

void LightingModule::developer_actions(const RoomContext&, DeveloperActions& actions) {
  // Capturing the number by value gives each button its own. The callback only records the
  // override and raises a flag; `apply` reads the mode from `ctx.view`, not from the override.
  for (int mode = 0; mode < 5; ++mode)
    actions.add(format("lighting.%d", mode), kModeNames[mode], [mode](RoomContext& ctx, DeveloperRefresh& refresh) {
      ctx.overrides.debug_lighting_override = mode;
      refresh.lighting = true;
    });
  for (int weather = 0; weather < 3; ++weather)
    actions.add(format("weather.%d", weather), kWeatherNames[weather],
                [weather](RoomContext& ctx, DeveloperRefresh& refresh) {
                  ctx.overrides.debug_weather_override = weather;
                  refresh.lighting = refresh.clouds = true;
                });
}

void LightingModule::developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) {
  // Applies without the comparison `update` makes, so an unchanged look is handed out again as
  // well.
  if (refresh.lighting) apply(ctx);
}

void LightingModule::developer_status(const RoomContext& ctx, DeveloperStatus& status) const {
  // Clamped because both values index the name arrays below.
  const int mode = std::clamp(static_cast<int>(ctx.view.lighting_mode), 0, 4);
  const int weather = std::clamp(static_cast<int>(ctx.view.weather), 0, 2);
  for (int i = 0; i < 5; ++i)
    status.button_text(format("lighting.%d", i), std::string(kModeNames[i]) + (i == mode ? "*" : ""));
  for (int i = 0; i < 3; ++i)
    status.button_text(format("weather.%d", i), std::string(kWeatherNames[i]) + (i == weather ? "*" : ""));
  status.line(DeveloperBlock::TREES, format("LIGHTING: %s WEATHER: %s", kModeNames[mode], kWeatherNames[weather]));
  if (controller_) {
    status.line(DeveloperBlock::TREES, format("RAIN: %s", yes_no(controller_->is_rain_visible())));
    status.line(DeveloperBlock::TREES, format("MOON: %s PHASE: %s MOON DAY: %d", yes_no(controller_->is_moon_visible()),
                                              controller_->get_moon_phase_name().c_str(),
                                              controller_->get_month_day_number()));
  }
  // No controller, no sprite and an unregistered sprite all read as MISSING.
  auto registered = [this](const CanvasItem* item) {
    return controller_ && item && controller_->is_subject_registered(item) ? "REGISTERED" : "MISSING";
  };
  status.line(DeveloperBlock::LIGHT, format("CAT LIGHT: %s", registered(cat_sprite_)));
  status.line(DeveloperBlock::LIGHT, format("BIRD LIGHT: %s", registered(bird_sprite_)));
  status.line(DeveloperBlock::LIGHT, format("TOPIARY LIGHT: %s", registered(topiary_sprite_)));
  if (cat_sprite_ && cat_sprite_->is_visible_in_tree())
    status.line(DeveloperBlock::LIGHT, format("CAT TINT: %s", tint_text(*cat_sprite_).c_str()));
  if (topiary_sprite_ && topiary_sprite_->is_visible_in_tree())
    status.line(DeveloperBlock::LIGHT, format("TOPIARY TINT: %s", tint_text(*topiary_sprite_).c_str()));
}

}  // namespace sv::lighting
