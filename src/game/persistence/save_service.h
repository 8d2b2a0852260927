// The game's only persistent file, sillvane_save.cfg in the per-user data directory: loading
// (fresh start, schema and legacy migration, defaults), typed records in and out, atomic saves,
// and the cloud dictionary (the whole file as a record of section records).
//
// Setters change memory only; nothing reaches the disk until save(). "Today" is the local date
// the rest of the game uses (DateService::get_today); callers may pass it explicitly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/variant.h"
#include "game/persistence/config_file.h"

namespace sv {

class SaveService {
 public:
  static constexpr int SCHEMA_VERSION = 8;
  static constexpr int START_STATE_VERSION = 1;

  static constexpr const char* SAVE_FILE_NAME = "sillvane_save.cfg";

  // "Now" (timestamps, today's date) is read from `clock`, which must outlive the service.
  explicit SaveService(const Clock& clock);

  // `data_dir` + "/sillvane_save.cfg".
  static std::string default_save_path(const std::string& data_dir);

  // Loads the file at `path`, then applies the fresh-start
  // check, the schema migration and the defaults, and saves when `persist_defaults` is set.
  // Temporary files left by an interrupted save are removed first. A missing file starts empty.
  // A value that cannot be read reads as its key's default (a warning names the key). A file
  // whose structure is broken, or that is over CONFIG_MAX_FILE_BYTES (not read at all), is
  // renamed aside (<path>.corrupt-YYYYMMDD-HHMMSS, kept_aside_path()) with a warning before the
  // fresh start. A file that exists but cannot be read (CONFIG_CANNOT_READ) is left where it
  // is: the service starts fresh in memory and refuses every save (is_file_unreadable()) until
  // retry_unreadable_file() has read it. An empty `today_key` means today's local date.
  // Returns the read result (CONFIG_OK = 0 when read).
  int load_game(const std::string& path, bool persist_defaults = true,
                const std::string& today_key = "");
  // While the file cannot be read: tries again and, once it can be read, loads it as load_game
  // does. True when the file was loaded now (the caller takes every record from it again).
  bool retry_unreadable_file(bool persist_defaults = true, const std::string& today_key = "");
  bool is_file_unreadable() const { return file_unreadable_; }
  // Where the last load kept a file it could not use; "" when it kept none.
  const std::string& kept_aside_path() const { return kept_aside_path_; }
  // Called with the path after every file the service has written in full.
  void set_file_commit_hook(FileCommitHook hook) { commit_hook_ = std::move(hook); }
  // As load_game, on file text already in memory (nothing is renamed or read from disk);
  // `path` is remembered for save(). Unparsable text starts empty and returns
  // CONFIG_PARSE_ERROR, text over CONFIG_MAX_FILE_BYTES CONFIG_TOO_LARGE.
  int load_game_from_text(const std::string& text, const std::string& path,
                          bool persist_defaults = true, const std::string& today_key = "");

  // Stamps "schema_version" and "updated_at" and writes the file atomically. A failure logs
  // "SaveService: could not save %s, err=%s", keeps memory and the old file, and returns false.
  // Refused (false, nothing tried or counted) while the file cannot be read.
  bool save();
  // Writes only the settings section into the file as it stands on disk (a developer run must
  // leave the saved plant, statistics and dust byte for byte as they were).
  bool save_settings_only();
  // Writes tried by save() or save_settings_only() that failed, since the service was made.
  int failed_save_count() const { return failed_save_count_; }

  int64_t get_game_start_unix_time() const;
  void set_game_start_unix_time(int64_t unix_time);
  int64_t get_year_seed() const;
  void set_year_seed(int64_t seed);
  // stable_text_hash of "<year seed>:<real year>" ("7:2026").
  int64_t get_year_schedule_seed(int real_year) const;

  // Section records with every key of their table, typed, defaults filled in. Setters write
  // every key of the given record and leave other keys of the section alone.
  VariantDict get_plant_data() const;
  void set_plant_data(const VariantDict& record);
  // Removes the plant section and writes a fresh sprout planted on `today_key`.
  void initialize_fresh_plant(const std::string& today_key);
  VariantDict get_stats() const;
  void set_stats(const VariantDict& record);
  VariantDict get_window_dust_data() const;
  void set_window_dust_data(const VariantDict& record);

  // The six settings with their defaults.
  VariantDict get_settings() const;
  // One settings key. With a non-nil fallback the value is converted to the fallback's type
  // when that is exact (3.0 -> 3), else the fallback is returned.
  Variant get_setting(const std::string& key, const Variant& fallback = Variant()) const;
  void set_setting(const std::string& key, const Variant& value);

  // "game"/"updated_at" truncated to whole seconds, 0 when missing.
  int64_t get_updated_at() const;

  VariantDict to_cloud_dictionary() const;
  // Replaces the whole file with the cloud dictionary when its "game"/"updated_at" is newer
  // (whole seconds; a tie keeps the file), then fresh start, migration, defaults and save.
  // The local time compared is the one the file had on disk before load_game stamped it (0 for
  // a new file), so the save load_game itself writes never beats the cloud; any later save
  // counts as a real change.
  // Sections that are not records are dropped. True when the cloud data replaced the file.
  // `compare_with` replaces that local time: a cloud answer that comes late is weighed against
  // the file as it was before the late answer's wait began.
  bool merge_cloud_dictionary(const VariantDict& cloud, const std::string& today_key = "",
                              std::optional<int64_t> compare_with = std::nullopt);
  // The local time the next merge compares with (see merge_cloud_dictionary).
  int64_t merge_baseline_updated_at() const { return merge_baseline_updated_at_; }

  const std::string& get_path() const { return path_; }
  const ConfigFile& config() const { return config_; }

 private:
  void _apply_load_steps(bool persist_defaults, const std::string& today_key);
  void _apply_fresh_start_check(const std::string& today_key);
  void _apply_schema_migration(const std::string& today_key);
  void _migrate_legacy_plant(const std::string& today_key);
  void _apply_defaults(const std::string& today_key);
  void _set_default(const std::string& section, const std::string& key, const Variant& value);
  void _set_section(const std::string& section, const VariantDict& record);
  void _keep_unusable_file_aside(const std::string& reason);
  void _warn_unreadable_values() const;

  const Clock* clock_;
  ConfigFile config_;
  std::string path_;
  // "updated_at" of the last change that is the player's, not load_game's own stamp.
  int64_t merge_baseline_updated_at_ = 0;
  bool in_load_steps_ = false;
  int failed_save_count_ = 0;
  bool file_unreadable_ = false;
  std::string kept_aside_path_;
  FileCommitHook commit_hook_;
};

}  // namespace sv
