// Generating a whole year of daily room states, as the director does when the seed changes.
#include <benchmark/benchmark.h>

#include "game/calendar/date_service.h"
#include "game/calendar/year_state_schedule.h"

namespace {

void BM_YearStateScheduleGenerate(benchmark::State& state) {
  sv::YearStateSchedule schedule;
  int64_t seed = 1;
  for (auto _ : state) {
    schedule.generate(seed++);
    benchmark::DoNotOptimize(schedule.day_states.data());
  }
  state.SetItemsProcessed(state.iterations() * sv::DateService::NORMALIZED_YEAR_DAYS);
}
BENCHMARK(BM_YearStateScheduleGenerate);

}  // namespace
