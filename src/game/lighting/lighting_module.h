// The room's lighting: creates the `TimeOfDayController` under `Layers`, registers the room's
// subjects, and lights the room with the day view's effective mode and weather after every day
// application and phase change. It also hands that mode and weather to the dust renderer, the
// day's wind to the rain, and lights the city's windows and the room's warm light at evening and
// night.
//
// A drawn node of the room is lit by a line in ROOM_LIGHTING_SUBJECTS (room_lighting_subjects.h).
// The lighting owns the subject's self-modulate; a renderer fades or hides through modulate or
// visibility.
#pragma once

#include "game/calendar/lighting_codes.h"
#include "game/room/room_module.h"

namespace sv {

class CanvasItem;
class WindowDustController;

namespace lighting {

class TimeOfDayController;
class CityWindowLights;
class RoomWarmLight;

class LightingModule : public RoomModule {
 public:
  void bind(Node& room, RoomContext& ctx) override;
  void apply_phase(RoomContext& ctx) override { apply(ctx); }
  // A developer override of the mode, weather or time shows without waiting for a phase change.
  void update(RoomContext& ctx, double delta) override;

  // Developer mode: the lighting and weather overrides; rain, moon and which sprites are lit.
  void developer_actions(const RoomContext& ctx, DeveloperActions& actions) override;
  void developer_status(const RoomContext& ctx, DeveloperStatus& status) const override;
  void developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) override;

  TimeOfDayController* controller() const { return controller_; }
  CityWindowLights* city_lights() const { return city_lights_; }
  RoomWarmLight* warm_light() const { return warm_light_; }

 private:
  struct Look {
    int month_day_index = -1;
    WeatherMode weather = WeatherMode::CLEAR;
    LightingMode mode = LightingMode::DAY;
    int wind_direction = 0;
    int64_t night_seed = 0;  // the evening this night belongs to
    bool after_midnight = false;
    bool operator==(const Look& o) const {
      return month_day_index == o.month_day_index && weather == o.weather && mode == o.mode &&
             wind_direction == o.wind_direction && night_seed == o.night_seed && after_midnight == o.after_midnight;
    }
  };
  static Look wanted(const RoomContext& ctx);
  void apply(RoomContext& ctx);

  TimeOfDayController* controller_ = nullptr;
  WindowDustController* dust_ = nullptr;
  CityWindowLights* city_lights_ = nullptr;
  RoomWarmLight* warm_light_ = nullptr;
  // Looked at by the developer status only.
  const CanvasItem* cat_sprite_ = nullptr;
  const CanvasItem* bird_sprite_ = nullptr;
  const CanvasItem* topiary_sprite_ = nullptr;
  Look applied_;
};

}  // namespace lighting
}  // namespace sv
