// The trees outside the window: the month's picture on `Layers/Trees` (built once per month and
// year seed) and the day's wind on `Layers/TreeWindController`, set on every day application from
// the day view. The sway itself runs on the wind node at its own step rate.
#pragma once

#include <cstdint>

#include "engine/render/texture.h"
#include "game/room/room_module.h"
#include "game/trees/tree_season_renderer.h"

namespace sv {

class Sprite;

namespace trees {

class TreeWindController;

class TreesModule : public RoomModule {
 public:
  // Keeps the untinted picture the scene placed on `Trees`; logs when it is missing.
  void bind(Node& room, RoomContext& ctx) override;
  void apply_day(RoomContext& ctx) override { apply(ctx); }
  // A developer override of the wind or the analysis overlay shows without waiting for a new day.
  void update(RoomContext& ctx, double delta) override;

  // Developer mode: the tree wind override; the month's trees and the wind accents' figures.
  void developer_actions(const RoomContext& ctx, DeveloperActions& actions) override;
  void developer_status(const RoomContext& ctx, DeveloperStatus& status) const override;
  void developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) override;

  const TreeMonthCache& cache() const { return cache_; }

 private:
  struct Shown {
    int visual_day_index = -1;
    int64_t year_seed = 0;
    int wind_strength = 0;
    int wind_direction = 0;
    bool debug_draw = false;
    bool operator==(const Shown& o) const {
      return visual_day_index == o.visual_day_index && year_seed == o.year_seed && wind_strength == o.wind_strength &&
             wind_direction == o.wind_direction && debug_draw == o.debug_draw;
    }
  };
  static Shown wanted(const RoomContext& ctx);
  void apply(RoomContext& ctx);

  Sprite* trees_ = nullptr;
  TreeWindController* wind_ = nullptr;
  TextureRef original_;
  TreeMonthCache cache_;
  Shown shown_;
};

}  // namespace trees
}  // namespace sv
