// The save file's cost per care action: load, change, save (atomic, synced) of a full save;
// and the text parse alone.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "game/calendar/date_service.h"
#include "game/persistence/config_file.h"
#include "game/persistence/save_service.h"

namespace {

// 2026-07-14 12:00 UTC: every run saves the same timestamps.
const sv::FakeClock kClock{1784030400};

// A save as it looks after half a year of play: the decisions map is the bulk of it.
std::string full_save_text() {
  sv::SaveService s(kClock);
  s.load_game_from_text("", "/nonexistent/sillvane_save.cfg", false, "2026-07-14");
  sv::VariantDict decisions;
  std::string day = "2026-01-01";
  for (int i = 0; i < 180; ++i) {
    decisions[day] = (i % 7 == 3) ? 2 : 1;
    day = sv::DateService::add_days(day, 1);
  }
  sv::VariantDict plant = s.get_plant_data();
  plant["decisions_by_date"] = decisions;
  plant["successful_growth_days"] = 40;
  s.set_plant_data(plant);
  s.set_stats({{"total_watered_days", 154}, {"best_streak", 30}, {"plants_planted", 2}});
  return s.config().to_text();
}

struct TempDir {
  TempDir() {
    char tmpl[] = "/tmp/sillvane_save_bench_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string path;
};

void BM_SaveFileParse(benchmark::State& state) {
  const std::string text = full_save_text();
  for (auto _ : state) {
    sv::ConfigFile file;
    bool ok = file.parse(text);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveFileParse);

// What a care action costs: read the file, take the plant record, change it, write it back.
void BM_SaveLoadModifySave(benchmark::State& state) {
  TempDir dir;
  const std::string path = dir.path + "/sillvane_save.cfg";
  {
    sv::SaveService seed(kClock);
    seed.load_game_from_text(full_save_text(), path, /*persist_defaults=*/true, "2026-07-14");
  }
  int64_t n = 0;
  for (auto _ : state) {
    sv::SaveService service(kClock);
    service.load_game(path, /*persist_defaults=*/false, "2026-07-14");
    sv::VariantDict plant = service.get_plant_data();
    plant["dry_days"] = ++n % 5;
    service.set_plant_data(plant);
    bool ok = service.save();
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_SaveLoadModifySave)->Unit(benchmark::kMicrosecond);

// The in-memory part of that cycle, without the file system.
void BM_SaveLoadModifyInMemory(benchmark::State& state) {
  const std::string text = full_save_text();
  int64_t n = 0;
  for (auto _ : state) {
    sv::SaveService service(kClock);
    service.load_game_from_text(text, "/nonexistent/sillvane_save.cfg", false, "2026-07-14");
    sv::VariantDict plant = service.get_plant_data();
    plant["dry_days"] = ++n % 5;
    service.set_plant_data(plant);
    std::string out = service.config().to_text();
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_SaveLoadModifyInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
