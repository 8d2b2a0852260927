// The window's visitors: `Layers/Cat` (a CatController that animates itself) on the cat days of
// the real date, else perhaps `Layers/Bird` on clear mornings and days.
#pragma once

#include "game/room/room_module.h"
#include "game/visitors/window_visitors.h"

namespace sv {

class VisitorsModule : public RoomModule {
 public:
  // Gives the cat its sprite and frames and reads the bird's pictures.
  void bind(Node& room, RoomContext& ctx) override;
  // Rolls the day's visitors for the effective date and the visual day.
  void apply_day(RoomContext& ctx) override;
  // The bird's hours and weather are checked again; the cat keeps its state.
  void apply_phase(RoomContext& ctx) override;
  // The bird's flicks, and its visibility again when the weather is changed within the day.
  void update(RoomContext& ctx, double delta) override;
  double time_to_next_update(const RoomContext&) const override { return visitors_.time_to_next_update(); }

  // Developer mode: the bird and cat modes, their animations, the cat's offset; the day seeds
  // and the bird's and cat's status labels.
  void developer_actions(const RoomContext& ctx, DeveloperActions& actions) override;
  void developer_status(const RoomContext& ctx, DeveloperStatus& status) const override;
  void developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) override;

  WindowVisitors& visitors() { return visitors_; }

 private:
  void refresh(const RoomContext& ctx);
  void set_cat_mode(RoomContext& ctx, VisitorDebugMode mode);
  void set_cat_offset(RoomContext& ctx, int offset);
  void cycle_bird_mode(RoomContext& ctx);

  CatController* cat_ = nullptr;

  WindowVisitors visitors_;
  WeatherMode refreshed_weather_ = WeatherMode::CLEAR;
};

}  // namespace sv
