/*
 * Runs the day's sky with three cloud movers, where the finished flights of the two small ones
 * release the big one. After setup, reset_for_day starts the day; update then advances the movers,
 * counts the flights that ended and checks whether the big cloud may leave. The counts since its
 * last start are what links the movers.
 */
#include <limits>
#include "game/clouds/cloud_scenario.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

// Each row holds the heights, then the step seconds for no, light and medium wind and for the fast
// developer run. Numbers outside 1 to 3 take the nearest row.
const CloudRoutes& CloudScenario::routes_of(int cloud) {
  static const std::array<CloudRoutes, 3> kRoutes{{
      {{0, 4, 8}, {3.5, 4.5, 5.5}, {2.4, 3.0, 3.6}, {1.5, 1.9, 2.3}, {0.04, 0.06, 0.08}},
      {{-5, 0, 5}, {5.0, 6.5, 8.0}, {3.4, 4.3, 5.2}, {2.2, 2.8, 3.4}, {0.05, 0.07, 0.09}},
      {{0, 3, 6}, {7.0, 9.0, 11.0}, {4.8, 6.0, 7.2}, {3.2, 4.0, 4.8}, {0.04, 0.06, 0.08}},
  }};
  return kRoutes[static_cast<std::size_t>(std::clamp(cloud, 1, 3) - 1)];
}

void CloudScenario::setup(CanvasItem* cloud01, CanvasItem* cloud02, CanvasItem* cloud03,
                          std::optional<uint64_t> seed) {
  auto seed_of = [&](uint64_t n) -> std::optional<uint64_t> {
    if (!seed) return std::nullopt;
    // Gives each cloud its own sequence: seed 5 yields 15, 16 and 17, and seed 6 goes on from 18.
    return *seed * 3u + n;
  };
  movers_[0].setup("Cloud01", cloud01, routes_of(1), CLOUD_LEFT_HIDDEN_X, CLOUD_RIGHT_HIDDEN_X,
                   CLOUD_LEFT_HIDDEN_X, true, seed_of(0));
  movers_[1].setup("Cloud02", cloud02, routes_of(2), CLOUD_LEFT_HIDDEN_X, CLOUD_RIGHT_HIDDEN_X,
                   CLOUD_LEFT_HIDDEN_X, true, seed_of(1));
  movers_[2].setup("Cloud03", cloud03, routes_of(3), BIG_CLOUD_LEFT_HIDDEN_X, BIG_CLOUD_RIGHT_HIDDEN_X,
                   BIG_CLOUD_LEFT_START_X, false, seed_of(2));
}

void CloudScenario::reset_for_day(int wind_direction, int wind_strength, int weather_mode, bool debug_fast) {
  flights_since_big_ = {0, 0};
  small_flights_completed_ = {0, 0};
  big_flights_completed_ = 0;
  const bool stormy = weather_mode == WEATHER_STORMY;
  movers_[0].reset_for_day(wind_direction, wind_strength, debug_fast, true);
  movers_[1].reset_for_day(wind_direction, wind_strength, debug_fast, true);
  movers_[2].reset_for_day(wind_direction, wind_strength, debug_fast, stormy);
  if (weather_mode != WEATHER_CLOUDY && !stormy) return;
  // Placing follows the resets, which would otherwise move the clouds back to their hidden starts.
  movers_[0].place_in_view(WEATHER_POSITIONS[0]);
  movers_[1].place_in_view(WEATHER_POSITIONS[1]);
  if (stormy) movers_[2].place_in_view(WEATHER_POSITIONS[2]);
}

double CloudScenario::step_slack() const {
  // The limit is 0.4 s: fast steps of 0.04 to 0.09 s allow no delay, while the shortest normal
  // step, 1.5 s, does.
  for (const CloudMover& mover : movers_)
    if (mover.is_active() && mover.current_step_seconds() < 2.0 * STEP_SLACK_SECONDS) return 0.0;
  return STEP_SLACK_SECONDS;
}

double CloudScenario::time_to_next_step() const {
  double next = std::numeric_limits<double>::infinity();
  for (const CloudMover& mover : movers_) next = std::min(next, mover.time_to_next_step());
  return next;
}

void CloudScenario::update(double delta, int wind_direction, int wind_strength, bool debug_fast) {
  // The small clouds go first, so one that finishes in the same frame as the big cloud still finds
  // it flying and is not counted.
  if (movers_[0].update(delta, debug_fast, wind_strength)) _on_small_cloud_completed(1);
  if (movers_[1].update(delta, debug_fast, wind_strength)) _on_small_cloud_completed(2);
  if (movers_[2].update(delta, debug_fast, wind_strength)) _on_big_cloud_completed();
  _try_start_big_cloud(wind_direction, wind_strength, debug_fast);
}

void CloudScenario::_on_small_cloud_completed(int small_cloud) {
  const std::size_t i = small_cloud == 2 ? 1 : 0;
  ++small_flights_completed_[i];
  // Flights that end while the big cloud is out do not count toward its next flight.
  if (!is_big_cloud_flying()) ++flights_since_big_[i];
  log_info(format("Cloud0%d flight completed: %d/2 before big cloud", small_cloud,
                  std::min(flights_since_big_[i], FLIGHTS_BEFORE_BIG_CLOUD)));
}

void CloudScenario::_on_big_cloud_completed() {
  ++big_flights_completed_;
  log_info("Cloud03 completed");
}

void CloudScenario::_try_start_big_cloud(int wind_direction, int wind_strength, bool debug_fast) {
  if (is_big_cloud_flying()) return;
  // Both small clouds must have reached two flights: counts of 3 and 1 still wait.
  if (flights_since_big_[0] < FLIGHTS_BEFORE_BIG_CLOUD || flights_since_big_[1] < FLIGHTS_BEFORE_BIG_CLOUD) return;
  // Surplus flights are dropped: counts of 4 and 2 both restart at 0.
  flights_since_big_ = {0, 0};
  movers_[2].start_flight(wind_direction, wind_strength, debug_fast);
}

}  // namespace sv
