// Hands the dust renderer `Layers/WindowDust` the dust model's seed and the effective dust level.
// The lighting and weather it is tinted by come from the lighting module with each lighting.
#pragma once

#include "game/room/room_module.h"

namespace sv {

class WindowDustController;

class WindowDustViewModule : public RoomModule {
 public:
  void bind(Node& room, RoomContext& ctx) override;
  void apply_day(RoomContext& ctx) override { show(ctx); }
  void flush(RoomContext& ctx) override {
    if (ctx.changes.dust_view) show(ctx);
  }

  WindowDustController* renderer() const { return dust_; }

 private:
  void show(const RoomContext& ctx);

  WindowDustController* dust_ = nullptr;
};

}  // namespace sv
