// Arbitrary bytes as the cloud save text: parse_json, merge into a loaded service, save. A merged
// file must survive the trip to the page and back (where every integer may come back as a
// number) with the same typed records.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "game/persistence/save_service.h"

namespace {

const char* const kToday = "2026-07-14";

const char* const kLocalFile =
    "[save]\nschema_version=8\n"
    "[game]\nstart_state_version=1\nstart_unix_time=1780000000\nupdated_at=1000.0\nyear_seed=7\n"
    "[plant]\ncurrent_lifecycle_id=2\nplanted_date=\"2026-07-01\"\nlast_processed_date=\"2026-07-13\"\n"
    "decisions_by_date={\"2026-07-01\":1,\"2026-07-02\":2}\nstage=3\nsuccessful_growth_days=14\n"
    "[stats]\nplants_planted=2\nbest_streak=4\n"
    "[settings]\nlanguage=\"en\"\nmaster_volume=0.5\nmuted=true\n"
    "[window_dust]\ndust_level=3\nlast_processed_date=\"2026-07-13\"\n";

std::string scratch_dir() {
  std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  dir += "/sillvane_fuzz_cloud_merge_" + std::to_string(getpid());
  mkdir(dir.c_str(), 0700);
  static std::string to_remove = dir;
  atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(to_remove, ec);
  });
  return dir;
}

void check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "fuzz_cloud_merge: %s\n", what);
    abort();
  }
}

// What a JavaScript page may hand back: integers as numbers (where a double holds them).
sv::Variant as_page_numbers(const sv::Variant& v) {
  if (v.is_int()) {
    int64_t i = v.as_int();
    if (i >= -(int64_t{1} << 53) && i <= (int64_t{1} << 53)) return sv::Variant(static_cast<double>(i));
    return v;
  }
  if (const sv::VariantArray* a = v.array()) {
    sv::VariantArray out;
    for (const sv::Variant& item : *a) out.push_back(as_page_numbers(item));
    return out;
  }
  if (const sv::VariantDict* d = v.dictionary()) {
    sv::VariantDict out;
    for (const auto& [key, item] : *d) out[key] = as_page_numbers(item);
    return out;
  }
  return v;
}

}  // namespace

// 2026-07-14 12:00 UTC: every run sees the same "now".
const sv::FakeClock kClock{1784030400};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    sv::set_log_sink([](sv::LogLevel, const std::string&) {});
    return scratch_dir();
  }();
  static const sv::SaveService local = [] {
    sv::SaveService s(kClock);
    s.load_game_from_text(kLocalFile, dir + "/local.cfg", false, kToday);
    return s;
  }();

  std::optional<sv::Variant> parsed =
      sv::parse_json(std::string(reinterpret_cast<const char*>(data), size));
  if (!parsed || !parsed->is_dictionary()) return 0;

  sv::SaveService service = local;
  const bool replaced = service.merge_cloud_dictionary(*parsed->dictionary(), kToday);
  if (!replaced) {
    check(service.config() == local.config(), "a refused merge changed the file");
    return 0;
  }

  // The merged file goes to the page and comes back into a service that has never saved.
  const std::string json = sv::to_json(sv::Variant(service.to_cloud_dictionary()));
  std::optional<sv::Variant> back = sv::parse_json(json);
  check(back && back->is_dictionary(), "cloud JSON does not parse");
  sv::SaveService other(kClock);
  other.load_game_from_text("", dir + "/other.cfg", false, kToday);
  check(other.merge_cloud_dictionary(*as_page_numbers(*back).dictionary(), kToday),
        "a newer cloud copy was refused");
  check(other.get_plant_data() == service.get_plant_data(), "plant record changed on the trip");
  check(other.get_stats() == service.get_stats(), "stats changed on the trip");
  check(other.get_settings() == service.get_settings(), "settings changed on the trip");
  check(other.get_window_dust_data() == service.get_window_dust_data(), "dust changed on the trip");
  check(other.get_year_seed() == service.get_year_seed(), "year seed changed on the trip");
  check(other.get_game_start_unix_time() == service.get_game_start_unix_time(),
        "start time changed on the trip");
  return 0;
}
