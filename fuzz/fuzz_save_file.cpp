// Arbitrary bytes as the save file's text: parse, load with every load step, write, read back.
// Whatever we write must parse again to the same contents, and loading must be idempotent.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "game/persistence/config_file.h"
#include "game/persistence/save_service.h"

namespace {

const char* const kToday = "2026-07-14";

std::string scratch_path() {
  // Memory-backed where there is one: the occasional disk round trip should stay cheap.
  std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  dir += "/sillvane_fuzz_save_file_" + std::to_string(getpid());
  mkdir(dir.c_str(), 0700);
  static std::string to_remove = dir;
  atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(to_remove, ec);
  });
  return dir + "/sillvane_save.cfg";
}

void check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "fuzz_save_file: %s\n", what);
    abort();
  }
}

}  // namespace

// 2026-07-14 12:00 UTC: every run sees the same "now".
const sv::FakeClock kClock{1784030400};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    sv::set_log_sink([](sv::LogLevel, const std::string&) {});
    return scratch_path();
  }();
  static unsigned runs = 0;
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The format alone: a parsed file writes out in a form that parses back to the same thing.
  sv::ConfigFile parsed;
  if (parsed.parse(text)) {
    const std::string written = parsed.to_text();
    sv::ConfigFile again;
    check(again.parse(written), "written text does not parse");
    check(again == parsed, "written text parses to other contents");
    check(again.to_text() == written, "writing is not stable");
  }

  // One value: the file reads it exactly as the JSON parser does (its shortcuts included).
  {
    std::string line = text.substr(0, text.find('\n'));
    size_t b = line.find_first_not_of(" \t\r");
    size_t e = line.find_last_not_of(" \t\r");
    line = b == std::string::npos ? "" : line.substr(b, e - b + 1);
    std::optional<sv::Variant> expected = sv::parse_json(line);
    // A value that does not read costs only its key: the file still parses, without it.
    sv::ConfigFile one;
    check(one.parse("[s]\nk=" + line), "one line of a value broke the whole file");
    const bool read = one.has_section_key("s", "k");
    check(read == expected.has_value(), "a value is read differently from JSON");
    check(read != one.is_unreadable_value("s", "k"), "an unread value is not listed as unreadable");
    if (read) {
      sv::Variant got = one.get_value("s", "k");
      check(got == *expected && got.type() == expected->type(), "a value reads as another value");
    }
  }

  // The service: every load step on whatever the text holds, every typed read.
  sv::SaveService service(kClock);
  service.load_game_from_text(text, path, /*persist_defaults=*/false, kToday);
  (void)service.get_plant_data();
  (void)service.get_stats();
  (void)service.get_settings();
  (void)service.get_window_dust_data();
  (void)service.get_updated_at();
  (void)service.get_game_start_unix_time();
  (void)service.get_year_schedule_seed(2026);
  (void)service.to_cloud_dictionary();

  const std::string saved = service.config().to_text();
  sv::SaveService reloaded(kClock);
  check(reloaded.load_game_from_text(saved, path, false, kToday) == sv::CONFIG_OK,
        "a file we wrote does not parse");
  check(reloaded.config() == service.config(), "loading a loaded file changed it");

  // Now and then through the real file: atomic write, read back.
  if (++runs % 64 == 0) {
    check(service.save(), "save failed");
    sv::SaveService from_disk(kClock);
    check(from_disk.load_game(path, false, kToday) == sv::CONFIG_OK, "saved file does not load");
    check(from_disk.config() == service.config(), "saved file loads to other contents");
  }
  return 0;
}
