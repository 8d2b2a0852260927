// The day's three clouds: two small ones that fly again and again, and the big one that flies
// once after each small cloud has completed two flights. On cloudy and stormy days the clouds
// start the day in view.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/render/canvas_item.h"
#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "game/clouds/cloud_mover.h"

namespace sv {

class CloudScenario {
 public:
  static constexpr int CLOUD_LEFT_HIDDEN_X = -15;
  static constexpr int CLOUD_RIGHT_HIDDEN_X = 65;
  static constexpr int BIG_CLOUD_LEFT_START_X = -80;
  static constexpr int BIG_CLOUD_LEFT_HIDDEN_X = -50;
  static constexpr int BIG_CLOUD_RIGHT_HIDDEN_X = 50;
  static constexpr int FLIGHTS_BEFORE_BIG_CLOUD = 2;

  // Weather mode codes of the time-of-day lighting.
  static constexpr int WEATHER_CLEAR = 0;
  static constexpr int WEATHER_CLOUDY = 1;
  static constexpr int WEATHER_STORMY = 2;

  // Where the clouds start a cloudy or stormy day (the big cloud only in a storm). A small
  // cloud's pixels sit in columns 49-68 of its picture and the big cloud's in 64-103, so these
  // put every cloud on the glass (x 54-113) and strictly inside its flight range for either
  // wind direction: its first step never ends a flight.
  static constexpr std::array<Vec2i, 3> WEATHER_POSITIONS{{{10, 4}, {38, 2}, {-2, 6}}};

  static const CloudRoutes& routes_of(int cloud);  // cloud 1, 2 or 3

  // Nodes may be null. Without a seed each cloud's routes are seeded at random.
  void setup(CanvasItem* cloud01, CanvasItem* cloud02, CanvasItem* cloud03,
             std::optional<uint64_t> seed = std::nullopt);

  // The start of a day: flight counts to 0, small clouds at their hidden start (or in view on a
  // cloudy or stormy day), the big cloud hidden (in view in a storm).
  void reset_for_day(int wind_direction, int wind_strength, int weather_mode, bool debug_fast);
  // Every frame, with the applied day's wind direction and the effective wind strength.
  void update(double delta, int wind_direction, int wind_strength, bool debug_fast);
  // The nearest next step of the three clouds (a big cloud starts only when one ends a flight).
  double time_to_next_step() const;
  // How late a step may come: a cloud moves a pixel every 1.5 s or more, so one may wait 0.2 s
  // for something else's frame (the rain's) and keep its pace; none on a developer's fast run,
  // whose steps come closer than that.
  double step_slack() const;
  static constexpr double STEP_SLACK_SECONDS = 0.2;

  CloudMover& cloud(int index) { return movers_[static_cast<std::size_t>(index - 1)]; }  // 1-3
  const CloudMover& cloud(int index) const { return movers_[static_cast<std::size_t>(index - 1)]; }
  bool is_big_cloud_flying() const { return movers_[2].is_active(); }
  int flights_since_big(int small_cloud) const { return flights_since_big_[small_cloud == 2 ? 1 : 0]; }
  // Completed flights since the day started, for the developer panel.
  int small_flights_completed(int small_cloud) const { return small_flights_completed_[small_cloud == 2 ? 1 : 0]; }
  int big_flights_completed() const { return big_flights_completed_; }

 private:
  void _on_small_cloud_completed(int small_cloud);
  void _on_big_cloud_completed();
  void _try_start_big_cloud(int wind_direction, int wind_strength, bool debug_fast);

  std::array<CloudMover, 3> movers_;
  std::array<int, 2> flights_since_big_{0, 0};
  std::array<int, 2> small_flights_completed_{0, 0};
  int big_flights_completed_ = 0;
};

}  // namespace sv
