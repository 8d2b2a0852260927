// The three clouds `Layers/Cloud01` ... `Cloud03` on the day's wind: each day starts them afresh
// (in view on cloudy and stormy days), and every frame moves them on.
#pragma once

#include "game/clouds/cloud_scenario.h"
#include "game/room/room_module.h"

namespace sv {

class CloudsModule : public RoomModule {
 public:
  void bind(Node& room, RoomContext& ctx) override;
  void apply_day(RoomContext& ctx) override;
  // Moves the clouds; a weather changed within the day (developer) starts the day's clouds again.
  void update(RoomContext& ctx, double delta) override;
  double time_to_next_update(const RoomContext&) const override { return clouds_.time_to_next_step(); }
  double update_slack(const RoomContext&) const override { return clouds_.step_slack(); }

  // A developer cloud run waits here for the day's flights to end; a refresh restarts the clouds.
  void developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) override;

  CloudScenario& clouds() { return clouds_; }
  // Starts the day's cloud scenario again (the developer's restarts and cloud runs).
  void reset(const RoomContext& ctx);

 private:
  void check_developer_run(RoomContext& ctx);

  CloudScenario clouds_;
  int wind_direction_ = 0;  // of the applied day
  WeatherMode weather_ = WeatherMode::CLEAR;
};

}  // namespace sv
