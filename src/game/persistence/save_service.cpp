/*
 * Keeps the whole save in one ConfigFile and hands out typed records read from it. Whether the
 * data comes from the file, from given text or from the cloud, it then passes through the same
 * steps: fresh-start check, schema migration, defaults. Setters change memory only, and nothing
 * reaches the disk until save or save_settings_only runs. A file that exists but cannot be read
 * sets file_unreadable_, which blocks both of these until a later load clears it.
 * merge_baseline_updated_at_ is the time stamp a cloud copy has to beat, so it is taken before the
 * load steps can stamp the save anew.
 */
#include "game/persistence/save_service.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/strings.h"
#include "engine/core/text_hash.h"
#include "game/calendar/date_service.h"
#include "game/plant/plant_state.h"
#include "game/window/window_dust_state.h"

namespace sv {

namespace {

// Section names as they stand in the file and in the cloud dictionary. Renaming one would cut the
// game off from data already stored under the old name.
const char* const kSave = "save";
const char* const kGame = "game";
const char* const kPlant = "plant";
const char* const kStats = "stats";
const char* const kSettings = "settings";
const char* const kPlatform = "platform";
const char* const kDust = "window_dust";
const char* const kMigration = "migration";

// A count of seconds stored as an integer or as a number; numbers are truncated toward zero.
int64_t seconds_value(const Variant& v, int64_t fallback) {
  if (v.is_int()) return v.as_int();
  // Text goes through the stricter integer reader: the text "12.7" gives the fallback, while the
  // number 12.7 gives 12.
  if (v.is_string()) return config_value_to_int(v, fallback);
  if (v.is_float()) {
    double d = v.as_float();
    // std::clamp would hand a NaN back unchanged, and converting that to an integer is undefined.
    if (!std::isfinite(d)) return fallback;
    // Clamped so that the conversion is defined for any number a file or the cloud holds.
    d = std::clamp(d, -9.0e18, 9.0e18);
    // The bound of 9.0e18 lies below the int64_t limit of about 9.22e18. Truncation turns -3.7
    // into -3.
    return static_cast<int64_t>(std::trunc(d));
  }
  return fallback;
}

// The derived growth count of a record that predates "successful_growth_days": the first day
// of the stored adult stage, so an older grown plant does not fall back to a seedling.
// The same rule as PlantState::load_lifecycle, so both readers agree on any stored stage.
int64_t growth_days_for_stage(int64_t stage) {
  // A stage of 0 or less has no growth days. A large one is capped before the cast, since
  // narrowing a huge stored number to int could turn it into a quite different stage.
  if (stage <= 0) return 0;
  return PlantState::growth_days_for_adult_stage(
      static_cast<int>(std::min<int64_t>(stage, PlantState::ADULT_TEXTURE_COUNT)));
}

// Converts a value to the type of `fallback` when that is exact, else returns the fallback.
Variant convert_like(const Variant& v, const Variant& fallback) {
  // The type of the fallback decides what is accepted. An integer fallback takes 7, 7.0 or "7"; a
  // float fallback takes the integer 1 as 1.0; a flag is never made from a number or text. A nil
  // fallback asks for no type and gets the stored value as it is.
  switch (fallback.type()) {
    case Variant::Type::Nil: return v;
    case Variant::Type::Bool: return v.is_bool() ? v : fallback;
    case Variant::Type::Int: return Variant(config_value_to_int(v, fallback.as_int()));
    case Variant::Type::Float: return v.is_number() ? Variant(v.as_float()) : fallback;
    case Variant::Type::String: return v.is_string() ? v : fallback;
    case Variant::Type::Array: return v.is_array() ? v : fallback;
    case Variant::Type::Dictionary: return v.is_dictionary() ? v : fallback;
  }
  return fallback;
}

// A valid date key, or today's local date.
std::string resolve_today(const std::string& today_key, const Clock& clock) {
  if (!today_key.empty() && DateService::parse_date_key(today_key).valid) return today_key;
  return DateService::get_today(clock).date_key;
}

// lstat looks at the link itself, so a link whose target is gone still counts as a name in use.
bool path_exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// ---- loading: the file, the fresh start, the migration ------------------------------------------

SaveService::SaveService(const Clock& clock) : clock_(&clock) {
  // Set once, because ConfigFile::clear keeps the order. save_settings_only writes through a
  // ConfigFile of its own and has to name the same list.
  config_.set_section_order({kSave, kGame, kPlant, kStats, kSettings, kPlatform, kDust, kMigration});
}

std::string SaveService::default_save_path(const std::string& data_dir) { return data_dir + "/" + SAVE_FILE_NAME; }

// A missing file needs no branch of its own: the config stays empty and the load steps build a new
// game. The returned code tells how reading went, not whether the save made with
// `persist_defaults` succeeded.
int SaveService::load_game(const std::string& path, bool persist_defaults, const std::string& today_key) {
  path_ = path;
  // The service can load more than once (retry_unreadable_file does so), so what an earlier load
  // left behind is dropped first.
  config_.clear();
  kept_aside_path_.clear();
  file_unreadable_ = false;
  std::string error;
  // A kill between writing a temporary file and renaming it leaves the file behind; the save
  // itself is still the last complete one.
  const int removed = remove_stale_temporary_files(path_, &error);
  if (removed > 0) log_info(format("SaveService: removed %d temporary file(s) of %s left by an interrupted save", removed, path_.c_str()));
  if (!error.empty()) log_warning(format("SaveService: could not remove a temporary file of %s, err=%s", path_.c_str(), error.c_str()));
  error.clear();
  ConfigResult result = config_.load(path_, &error, CONFIG_MAX_FILE_BYTES);
  if (result == CONFIG_CANNOT_READ) {
    // The file is there and may be fine (a folder not readable yet, a sync folder not mounted):
    // it is neither moved nor written over. The game plays on a fresh state and saves nothing
    // until the file can be read.
    config_.clear();
    file_unreadable_ = true;
    log_warning(format("SaveService: save file %s exists but cannot be read (%s); nothing is saved until it can be read",
                       path_.c_str(), error.c_str()));
    // The steps run all the same, so the game has a complete state in memory. Passing false skips
    // a save that file_unreadable_ would refuse anyway.
    _apply_load_steps(false, today_key);
    return result;
  }
  if (result == CONFIG_PARSE_ERROR || result == CONFIG_TOO_LARGE) {
    config_.clear();
    // Has to come before the load steps, whose save writes to this same path.
    _keep_unusable_file_aside(error);
  }
  _warn_unreadable_values();
  _apply_load_steps(persist_defaults, today_key);
  return result;
}

// Tries a plain read first, so a file that still cannot be read leaves the running state
// untouched. Any other outcome, a missing file included, goes on to load_game, which replaces
// everything in memory, changes made since the failed load included. The flag is checked again at
// the end because the file may become unreadable between the two reads.
bool SaveService::retry_unreadable_file(bool persist_defaults, const std::string& today_key) {
  if (!file_unreadable_) return false;
  std::string text;
  if (read_text_file(path_, text, nullptr, CONFIG_MAX_FILE_BYTES) == FILE_CANNOT_READ) return false;
  log_info(format("SaveService: save file %s can be read now; loading it", path_.c_str()));
  load_game(path_, persist_defaults, today_key);
  return !file_unreadable_;
}

// Works like load_game on text the caller already holds. `path` is not read here; it only says
// where later saves go.
int SaveService::load_game_from_text(const std::string& text, const std::string& path,
                                     bool persist_defaults, const std::string& today_key) {
  path_ = path;
  config_.clear();
  kept_aside_path_.clear();
  file_unreadable_ = false;
  ConfigResult result = CONFIG_TOO_LARGE;
  if (text.size() > CONFIG_MAX_FILE_BYTES) {
    log_warning(format("SaveService: save text of %zu bytes is more than the %zu accepted; starting fresh",
                       text.size(), CONFIG_MAX_FILE_BYTES));
  } else {
    // A failed parse leaves config_ as cleared above, so this case starts fresh just like text
    // that is too large.
    result = config_.parse(text) ? CONFIG_OK : CONFIG_PARSE_ERROR;
  }
  _warn_unreadable_values();
  _apply_load_steps(persist_defaults, today_key);
  return result;
}

// The list comes from the last parse and is empty after clear, so a missing or unusable file logs
// nothing here. The message gives the place of the value but not its text.
void SaveService::_warn_unreadable_values() const {
  for (const ConfigFile::UnreadableValue& v : config_.unreadable_values()) {
    log_warning(format("SaveService: %s line %zu: the value of %s/%s cannot be read; it reads as its default",
                       path_.c_str(), v.line, v.section.c_str(), v.key.c_str()));
  }
}

// Tries a rename first and a copy second. kept_aside_path_ is set only when one of them worked;
// otherwise it stays empty and a warning is logged.
void SaveService::_keep_unusable_file_aside(const std::string& reason) {
  // A save linked elsewhere keeps its link: the file it points at is what is kept aside.
  std::string file = resolve_link_target(path_);
  if (file.empty()) file = path_;
  if (!path_exists(file)) return;
  LocalDateTime t = unix_to_local(clock_->unix_time());
  const std::string base = file + format(".corrupt-%04d%02d%02d-%02d%02d%02d", t.year, t.month,
                                          t.day, t.hour, t.minute, t.second);
  // Never replace a file kept earlier (two bad loads within one second).
  std::string aside = base;
  // Tries the plain name, then -2, -3 and so on up to -999. If all are taken, `aside` still names
  // an existing file, and the checks below refuse to use it.
  for (int n = 2; path_exists(aside) && n < 1000; ++n) aside = base + format("-%d", n);

  // rename replaces an existing target without asking, hence the second look at the name.
  if (!path_exists(aside) && std::rename(file.c_str(), aside.c_str()) == 0) {
    kept_aside_path_ = aside;
    log_warning(format("SaveService: save file %s is unusable (%s); kept it as %s", path_.c_str(),
                       reason.c_str(), aside.c_str()));
    return;
  }
  // Rename refused (a file system without it, say): keep a copy instead.
  std::string text, copy_error;
  if (!path_exists(aside) && read_text_file(file, text, &copy_error) == FILE_OK &&
      write_text_file_atomic(aside, text, &copy_error) == FILE_OK) {
    kept_aside_path_ = aside;
    // The copy is newly written data, so the hook is told of it just as save tells it of the save
    // file.
    if (commit_hook_) commit_hook_(aside);
    log_warning(format("SaveService: save file %s is unusable (%s); copied it to %s", path_.c_str(),
                       reason.c_str(), aside.c_str()));
    return;
  }
  log_warning(format("SaveService: save file %s is unusable (%s) and could not be kept aside (%s)",
                     path_.c_str(), reason.c_str(), copy_error.c_str()));
}

// The order matters. The fresh-start check may erase the plant, and the migration then finds no
// old decisions to convert. The defaults come last because several of them are worked out from
// values the first two steps leave behind.
void SaveService::_apply_load_steps(bool persist_defaults, const std::string& today_key) {
  // Read before the steps, because the save below stamps updated_at with the present time. If the
  // file says 100 and the clock 500, a cloud copy of 300 is newer than the file and must still
  // win; in_load_steps_ keeps save from moving this value.
  merge_baseline_updated_at_ = get_updated_at();
  in_load_steps_ = true;
  const std::string today = resolve_today(today_key, *clock_);
  _apply_fresh_start_check(today);
  _apply_schema_migration(today);
  _apply_defaults(today);
  if (persist_defaults) save();
  in_load_steps_ = false;
}

void SaveService::_apply_fresh_start_check(const std::string& today_key) {
  // A file without the mark reads as version 0.
  if (config_value_to_int(config_.get_value(kGame, "start_state_version"), 0) >= START_STATE_VERSION) return;
  // The mark was written, only its value is spoilt: this file is past its fresh start.
  if (config_.is_unreadable_value(kGame, "start_state_version")) {
    config_.set_value(kGame, "start_state_version", START_STATE_VERSION);
    return;
  }
  // Only the plant, the statistics and the dust start over. Settings, platform data and the other
  // game values, such as the year seed, are kept.
  config_.erase_section(kPlant);
  config_.erase_section(kStats);
  config_.erase_section(kDust);
  initialize_fresh_plant(today_key);
  config_.set_value(kGame, "start_state_version", START_STATE_VERSION);
}

void SaveService::_apply_schema_migration(const std::string& today_key) {
  // A save without a version counts as version 1. The version is raised below even when there is
  // no old decision list, so a save needs this step once.
  if (config_value_to_int(config_.get_value(kSave, "schema_version"), 1) >= SCHEMA_VERSION) return;
  if (config_.has_section_key(kPlant, "day_water_decisions")) _migrate_legacy_plant(today_key);
  config_.set_value(kSave, "schema_version", SCHEMA_VERSION);
}

void SaveService::_migrate_legacy_plant(const std::string& today_key) {
  const Variant legacy = config_.get_value(kPlant, "day_water_decisions");
  // Keeps the old list as it was, next to the converted record.
  config_.set_value(kMigration, "legacy_plant_decisions", legacy);

  const int64_t now = clock_->unix_time();
  // Legacy day 0 is the save's start. Stored files were dated in UTC, so this stays UTC.
  // The clamp (about a million years) keeps the date arithmetic defined for any stored value.
  constexpr int64_t kTimeLimit = int64_t{1} << 45;
  const int64_t start =
      std::clamp(seconds_value(config_.get_value(kGame, "start_unix_time"), now), -kTimeLimit, kTimeLimit);

  VariantDict decisions;
  if (const VariantArray* days = legacy.array()) {
    for (size_t i = 0; i < days->size(); ++i) {
      constexpr int64_t kUnset = static_cast<int64_t>(WaterDecision::UNSET);
      int64_t decision = config_value_to_int((*days)[i], kUnset);
      // A day without a decision, or with one that is not an integer, gets no entry; a missing
      // date stands for unset.
      if (decision == kUnset) continue;
      // The position in the list is the number of days since the start: entry 2 lies 2 * 86400 =
      // 172800 seconds later and gets the date of that moment.
      decisions[DateService::unix_to_date_key(start + static_cast<int64_t>(i) * 86400)] = decision;
    }
  }
  const int64_t stage = config_value_to_int(config_.get_value(kPlant, "stage"), 1);
  config_.set_value(kPlant, "planted_date", DateService::unix_to_date_key(start));
  // As for a fresh plant: today is still open. The UTC date of now is a day ahead west of UTC in
  // the evening, which would settle today before it is over and make the clock look wrong.
  config_.set_value(kPlant, "last_processed_date", DateService::add_days(today_key, -1));
  config_.set_value(kPlant, "decisions_by_date", decisions);
  config_.set_value(kPlant, "stage", stage);
  config_.set_value(kPlant, "is_dead", stage <= 0);
}

// ---- defaults -----------------------------------------------------------------------------------

void SaveService::_set_default(const std::string& section, const std::string& key, const Variant& value) {
  // Only the presence of the key counts. A stored value of the wrong type stays in the file, and
  // the getters deal with it when they read it.
  if (!config_.has_section_key(section, key)) config_.set_value(section, key, value);
}

// Adds missing keys and changes no stored value, so a second run does nothing. Keys that older
// records lack are derived from related ones where possible, for example the growth days from the
// stage.
void SaveService::_apply_defaults(const std::string& today_key) {
  auto plant_int = [&](const char* key, int64_t fallback) {
    return config_value_to_int(config_.get_value(kPlant, key), fallback);
  };

  _set_default(kGame, "start_unix_time", clock_->unix_time());
  // Drawn once for each save and then kept. It has to be set before the dust defaults, because
  // visual_seed below starts as a copy of it; without a stored seed get_year_seed would answer 1.
  if (!config_.has_section_key(kGame, "year_seed")) {
    Rng rng;
    rng.randomize();
    config_.set_value(kGame, "year_seed", static_cast<int64_t>(rng.next_u32()));
  }

  _set_default(kPlant, "current_lifecycle_id", 1);
  _set_default(kPlant, "decisions_by_date", VariantDict{});
  _set_default(kPlant, "stage", 1);
  _set_default(kPlant, "is_dead", plant_int("stage", 1) <= 0);
  _set_default(kPlant, "is_sprouting", true);
  _set_default(kPlant, "sprout_started_date", "");
  _set_default(kPlant, "sprout_seed", plant_int("current_lifecycle_id", 1));
  _set_default(kPlant, "last_replanted_date", "");
  _set_default(kPlant, "death_animation_lifecycle_id", -1);
  _set_default(kPlant, "death_animation_date_key", "");
  _set_default(kPlant, "successful_growth_days", growth_days_for_stage(plant_int("stage", 1)));
  _set_default(kPlant, "visual_growth_phase", "SPROUT");
  _set_default(kPlant, "active_topiary_id", "");
  _set_default(kPlant, "topiary_started_date", "");
  _set_default(kPlant, "topiary_expires_date", "");
  _set_default(kPlant, "topiary_active", false);
  _set_default(kPlant, "pre_trim_adult_stage", plant_int("stage", 1));
  _set_default(kPlant, "trim_care_streak", 0);
  _set_default(kPlant, "trim_last_counted_date", "");
  // For a record without these two keys the care streak stands in for the waterings, held between
  // 0 and 5 so that a streak of 9 gives 5, and the last counted day stands in for the last watered
  // one.
  _set_default(kPlant, "trim_waterings_since_last",
               std::clamp<int64_t>(plant_int("trim_care_streak", 0), 0, 5));
  _set_default(kPlant, "trim_last_watered_date",
               config_.get_value(kPlant, "trim_last_counted_date").as_string(""));
  _set_default(kPlant, "total_trims", 0);
  _set_default(kPlant, "regular_trim_count", plant_int("total_trims", 0));
  _set_default(kPlant, "christmas_topiary_used_winter_id", -1);

  // A new game already has its first plant, so this count starts at 1.
  _set_default(kStats, "plants_planted", 1);
  _set_default(kStats, "total_window_wipes", 0);
  _set_default(kStats, "clean_window_streak", 0);
  _set_default(kStats, "best_clean_window_streak", 0);
  _set_default(kStats, "total_trims", 0);

  // Volumes and mute are not written here; until the player changes them, get_settings supplies
  // their values.
  _set_default(kSettings, "language", "auto");
  _set_default(kSettings, "show_clock", true);

  _set_default(kPlatform, "save_source", "LOCAL");

  _set_default(kDust, "dust_level", 0);
  // Dust counts today as already processed, unlike a fresh plant, whose last processed date is the
  // day before.
  _set_default(kDust, "last_processed_date", today_key);
  _set_default(kDust, "last_wiped_date", "");
  _set_default(kDust, "wiped_today", false);
  _set_default(kDust, "visual_seed", get_year_seed());
}

// ---- saving -------------------------------------------------------------------------------------

bool SaveService::save() {
  // A refusal here does not raise failed_save_count_, which counts only writes that were tried and
  // failed.
  if (file_unreadable_) return false;
  config_.set_value(kSave, "schema_version", SCHEMA_VERSION);
  // Stored as a number with a point; seconds_value reads that as well as an integer. The stamp is
  // set before the write, so after a failure it has moved in memory while the merge baseline has
  // not.
  config_.set_value(kGame, "updated_at", static_cast<double>(clock_->unix_time()));
  std::string error;
  if (config_.save(path_, &error) != CONFIG_OK) {
    log_warning(format("SaveService: could not save %s, err=%s", path_.c_str(), error.c_str()));
    ++failed_save_count_;
    return false;
  }
  // After an ordinary save a cloud copy has to be newer than this save. During the load steps the
  // baseline stays at the stamp of the loaded data.
  if (!in_load_steps_) merge_baseline_updated_at_ = get_updated_at();
  if (commit_hook_) commit_hook_(path_);
  return true;
}

// Reads the file again and changes nothing but its settings, so plant, statistics and dust changes
// held in memory stay unsaved. updated_at is left alone too: a changed volume must not make the
// save look newer than a cloud copy with more progress.
bool SaveService::save_settings_only() {
  if (file_unreadable_) return false;
  ConfigFile on_disk;
  std::string error;
  // A missing or unreadable file gets just the settings; the next normal start treats it as new.
  if (on_disk.load(path_, &error) != CONFIG_OK) on_disk.clear();
  on_disk.set_section_order({kSave, kGame, kPlant, kStats, kSettings, kPlatform, kDust, kMigration});
  const VariantDict* settings = config_.section(kSettings);
  if (settings) {
    // Lays the settings over those in the file; a key found only on disk stays there.
    for (const auto& [key, value] : *settings) on_disk.set_value(kSettings, key, value);
  }
  if (on_disk.save(path_, &error) != CONFIG_OK) {
    log_warning(format("SaveService: could not save %s, err=%s", path_.c_str(), error.c_str()));
    ++failed_save_count_;
    return false;
  }
  if (commit_hook_) commit_hook_(path_);
  return true;
}

// ---- the game values and the section records ----------------------------------------------------

int64_t SaveService::get_game_start_unix_time() const {
  return seconds_value(config_.get_value(kGame, "start_unix_time"), clock_->unix_time());
}

void SaveService::set_game_start_unix_time(int64_t unix_time) {
  config_.set_value(kGame, "start_unix_time", unix_time);
}

int64_t SaveService::get_year_seed() const { return config_value_to_int(config_.get_value(kGame, "year_seed"), 1); }

void SaveService::set_year_seed(int64_t seed) { config_.set_value(kGame, "year_seed", seed); }

int64_t SaveService::get_year_schedule_seed(int real_year) const {
  // Hashes the text "seed:year", so seed 42 in year 7 hashes "42:7". The result depends on nothing
  // else and is the same after every restart.
  return stable_text_hash(format("%lld:%d", static_cast<long long>(get_year_seed()), real_year));
}

VariantDict SaveService::get_plant_data() const {
  auto raw = [&](const char* key) -> Variant { return config_.get_value(kPlant, key); };
  auto i = [&](const char* key, int64_t fallback) { return config_value_to_int(raw(key), fallback); };
  auto s = [&](const char* key, const std::string& fallback) { return raw(key).as_string(fallback); };
  auto b = [&](const char* key, bool fallback) { return raw(key).as_bool(fallback); };

  // Decisions must be integers; an entry that is not (after a JSON round trip 1.0 is) is
  // treated as unset rather than guessed.
  VariantDict decisions;
  // Kept in a local, because the pointer from dictionary() must not outlive the Variant it came
  // from.
  const Variant stored_decisions = raw("decisions_by_date");
  if (const VariantDict* stored = stored_decisions.dictionary()) {
    for (const auto& [date, value] : *stored) {
      // Read twice with different fallbacks: a value that is not an integer gives -1 and then 0,
      // the two differ, and the entry is dropped. A real integer gives the same answer both times,
      // even when it is -1 or 0.
      const int64_t decision = config_value_to_int(value, -1);
      if (decision == config_value_to_int(value, 0)) decisions[date] = decision;
    }
  }

  // These are read first because they serve as fallbacks below: a record with stage 3 and no
  // pre_trim_adult_stage gets 3 for it.
  const int64_t lifecycle = i("current_lifecycle_id", 1);
  const int64_t stage = i("stage", 1);
  const int64_t trim_streak = i("trim_care_streak", 0);
  const std::string trim_counted = s("trim_last_counted_date", "");
  const int64_t total_trims = i("total_trims", 0);

  VariantDict d;
  d["current_lifecycle_id"] = lifecycle;
  d["planted_date"] = s("planted_date", "");
  d["last_processed_date"] = s("last_processed_date", "");
  d["last_watered_date"] = s("last_watered_date", "");
  d["decisions_by_date"] = decisions;
  d["stage"] = stage;
  d["dry_days"] = i("dry_days", 0);
  d["growth_progress"] = i("growth_progress", 0);
  d["successful_growth_days"] = i("successful_growth_days", growth_days_for_stage(stage));
  d["visual_growth_phase"] = s("visual_growth_phase", "SPROUT");
  d["active_topiary_id"] = s("active_topiary_id", "");
  d["topiary_started_date"] = s("topiary_started_date", "");
  d["topiary_expires_date"] = s("topiary_expires_date", "");
  d["topiary_active"] = b("topiary_active", false);
  d["pre_trim_adult_stage"] = i("pre_trim_adult_stage", stage);
  d["trim_care_streak"] = trim_streak;
  d["trim_last_counted_date"] = trim_counted;
  d["trim_waterings_since_last"] =
      i("trim_waterings_since_last", std::clamp<int64_t>(trim_streak, 0, 5));
  d["trim_last_watered_date"] = s("trim_last_watered_date", trim_counted);
  d["total_trims"] = total_trims;
  d["regular_trim_count"] = i("regular_trim_count", total_trims);
  d["christmas_topiary_used_winter_id"] = i("christmas_topiary_used_winter_id", -1);
  // A record from before the flag was stored: a stage of 0 or less is how death was kept.
  d["is_dead"] = b("is_dead", stage <= 0);
  d["death_counted"] = b("death_counted", false);
  d["is_sprouting"] = b("is_sprouting", true);
  d["sprout_started_date"] = s("sprout_started_date", "");
  d["sprout_seed"] = i("sprout_seed", lifecycle);
  d["last_replanted_date"] = s("last_replanted_date", "");
  d["death_animation_day_index"] = i("death_animation_day_index", -1);
  d["death_animation_lifecycle_id"] = i("death_animation_lifecycle_id", -1);
  d["death_animation_date_key"] = s("death_animation_date_key", "");
  d["death_animation_completed"] = b("death_animation_completed", false);
  return d;
}

// Lays the record over the section. Keys the record does not name keep their values, and a nil
// value erases its key, so a partial record can be stored.
void SaveService::_set_section(const std::string& section, const VariantDict& record) {
  for (const auto& [key, value] : record) config_.set_value(section, key, value);
}

void SaveService::set_plant_data(const VariantDict& record) { _set_section(kPlant, record); }

void SaveService::initialize_fresh_plant(const std::string& today_key) {
  // _set_section removes nothing it is not told to, so without this the keys of the old plant that
  // are not set below would live on in the new one.
  config_.erase_section(kPlant);
  VariantDict p;
  p["current_lifecycle_id"] = 1;
  p["planted_date"] = today_key;
  // The day before today, so that today is still open for this plant.
  p["last_processed_date"] = DateService::add_days(today_key, -1);
  p["last_watered_date"] = "";
  p["decisions_by_date"] = VariantDict{};
  p["stage"] = 1;
  p["dry_days"] = 0;
  p["growth_progress"] = 0;
  p["successful_growth_days"] = 0;
  p["visual_growth_phase"] = "SPROUT";
  p["active_topiary_id"] = "";
  p["topiary_started_date"] = "";
  p["topiary_expires_date"] = "";
  p["topiary_active"] = false;
  p["pre_trim_adult_stage"] = 0;
  p["trim_waterings_since_last"] = 0;
  p["trim_last_watered_date"] = "";
  p["total_trims"] = 0;
  p["regular_trim_count"] = 0;
  p["christmas_topiary_used_winter_id"] = -1;
  p["is_dead"] = false;
  p["death_counted"] = false;
  p["is_sprouting"] = true;
  p["sprout_started_date"] = today_key;
  // The text is the lifecycle id 1 and the date, so a fresh plant started on the same day gets the
  // same seed every time.
  p["sprout_seed"] = static_cast<int64_t>(stable_text_hash("1:" + today_key));
  p["last_replanted_date"] = "";
  p["death_animation_day_index"] = -1;
  p["death_animation_lifecycle_id"] = -1;
  p["death_animation_date_key"] = "";
  p["death_animation_completed"] = false;
  _set_section(kPlant, p);
}

VariantDict SaveService::get_stats() const {
  VariantDict d;
  // Each counter with the value it has when it is missing or not an integer. Only the counters
  // listed here reach the callers.
  static const std::pair<const char*, int64_t> kKeys[] = {
      {"current_streak", 0},     {"best_streak", 0},         {"total_watered_days", 0},
      {"total_missed_days", 0},  {"plants_planted", 1},      {"plants_lost", 0},
      {"total_window_wipes", 0}, {"clean_window_streak", 0}, {"best_clean_window_streak", 0},
      {"total_trims", 0},
  };
  for (const auto& [key, fallback] : kKeys) d[key] = config_value_to_int(config_.get_value(kStats, key), fallback);
  return d;
}

void SaveService::set_stats(const VariantDict& record) { _set_section(kStats, record); }

VariantDict SaveService::get_window_dust_data() const {
  auto raw = [&](const char* key) { return config_.get_value(kDust, key); };
  VariantDict d;
  d["dust_level"] = config_value_to_int(raw("dust_level"), 0);
  Variant last = raw("last_processed_date");
  // Without a stored date the dust counts as processed up to today, as in the defaults, so no past
  // days are waiting to be caught up.
  d["last_processed_date"] = last.is_string() ? last.as_string() : DateService::get_today(*clock_).date_key;
  d["last_wiped_date"] = raw("last_wiped_date").as_string("");
  d["wiped_today"] = raw("wiped_today").as_bool(false);
  d["visual_seed"] = config_value_to_int(raw("visual_seed"), get_year_seed());
  Variant blocked = raw(WindowDustState::BLOCKED_DAYS_KEY);
  // The key is left out when nothing is stored; set_window_dust_data reads its absence as "no
  // blocked days", so a record can be handed straight back.
  if (blocked.is_array()) d[WindowDustState::BLOCKED_DAYS_KEY] = blocked;
  return d;
}

// The blocked days are written only while there are any: an empty history removes the key, so
// no stale days come back at the next start.
void SaveService::set_window_dust_data(const VariantDict& record) {
  // Needs its own step because _set_section never removes a key that the record lacks.
  if (record.count(WindowDustState::BLOCKED_DAYS_KEY) == 0) config_.erase_section_key(kDust, WindowDustState::BLOCKED_DAYS_KEY);
  _set_section(kDust, record);
}

VariantDict SaveService::get_settings() const {
  VariantDict d;
  d["language"] = get_setting("language", "auto");
  // The point in 1.0 matters: get_setting converts to the type of the fallback, and with an
  // integer 1 a stored 0.5 would not count as exact and would read as 1.
  d["master_volume"] = get_setting("master_volume", 1.0);
  d["music_volume"] = get_setting("music_volume", 1.0);
  d["sfx_volume"] = get_setting("sfx_volume", 1.0);
  d["muted"] = get_setting("muted", false);
  d["show_clock"] = get_setting("show_clock", true);
  return d;
}

Variant SaveService::get_setting(const std::string& key, const Variant& fallback) const {
  if (!config_.has_section_key(kSettings, key)) return fallback;
  return convert_like(config_.get_value(kSettings, key), fallback);
}

void SaveService::set_setting(const std::string& key, const Variant& value) {
  // Changes memory only; the caller has to save. A nil value removes the setting, which then reads
  // as its fallback again.
  config_.set_value(kSettings, key, value);
}

int64_t SaveService::get_updated_at() const {
  // A save without a stamp counts as 0, so any cloud copy with a positive stamp is newer.
  return seconds_value(config_.get_value(kGame, "updated_at"), 0);
}

// ---- the cloud dictionary -----------------------------------------------------------------------

VariantDict SaveService::to_cloud_dictionary() const {
  VariantDict out;
  // get_sections names only sections that exist, so the pointer is never null here. Sections this
  // class does not know are copied too.
  for (const std::string& name : config_.get_sections()) out[name] = *config_.section(name);
  return out;
}

// Takes the cloud copy whole or not at all; nothing is combined key by key. `compare_with`, when
// given, replaces the stored baseline in the comparison. The result says whether the contents were
// replaced, not whether the save that follows reached the disk.
bool SaveService::merge_cloud_dictionary(const VariantDict& cloud, const std::string& today_key,
                                         std::optional<int64_t> compare_with) {
  if (cloud.empty()) return false;
  int64_t cloud_updated_at = 0;
  auto game = cloud.find(kGame);
  if (game != cloud.end()) cloud_updated_at = seconds_value(game->second.get("updated_at"), 0);
  // An equal stamp is refused: against a baseline of 100 a copy of 100 is turned down and one of
  // 101 is taken. A copy without a stamp counts as 0.
  if (cloud_updated_at <= compare_with.value_or(merge_baseline_updated_at_)) return false;

  // From here on the local contents are gone, settings included, so every reason to refuse has to
  // be checked above.
  config_.clear();
  for (const auto& [name, section] : cloud) {
    const VariantDict* keys = section.dictionary();
    if (keys == nullptr) continue;  // not a record: dropped
    _set_section(name, *keys);
  }
  // The copy may come from an older save, so it goes through the same checks, migration and
  // defaults as a file before it is saved.
  _apply_load_steps(/*persist_defaults=*/true, today_key);
  // The steps left the baseline at the stamp of the cloud copy. It now moves on to the stamp held
  // in memory, which a successful save has just renewed.
  merge_baseline_updated_at_ = get_updated_at();
  return true;
}

}  // namespace sv
