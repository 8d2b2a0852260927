// A sectioned key-value text file whose values are JSON literals:
//
//   [section]
//   key=value
//
// One key a line, the value one JSON literal (string, integer, number, true/false, array,
// object). Integers are written without a point and numbers always with one (1.0), so each
// keeps its type on a round trip. Blank lines, full-line ';' / '#' comments, spaces around '='
// and CRLF line ends are accepted, so the file can be edited by hand. A key or section name
// outside [A-Za-z0-9_.-] is written as a JSON string ("odd key"=1, ["odd section"]) so that
// anything held in memory can be written and read back. A null value means "no such key".
// Anything else (a line that is neither, a value that is not JSON, a key before the first
// section, invalid UTF-8 in a name) makes the whole text unparsable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace sv {

// Result codes of reading and writing; 0 means success.
enum ConfigResult : int {
  CONFIG_OK = 0,
  CONFIG_NOT_FOUND = 1,    // no file at the path
  CONFIG_CANNOT_READ = 2,  // the file exists but could not be read
  CONFIG_PARSE_ERROR = 3,  // the file was read but is not in this format
  CONFIG_CANNOT_WRITE = 4,
  CONFIG_TOO_LARGE = 5,    // the file is larger than the reader accepts; it was not read
};

// No save comes near this; a larger file is not worth the time and memory parsing it takes.
constexpr size_t CONFIG_MAX_FILE_BYTES = size_t{4} << 20;

class ConfigFile {
 public:
  bool has_section(const std::string& section) const;
  bool has_section_key(const std::string& section, const std::string& key) const;
  // The stored value, or `fallback` when the section or key is missing.
  Variant get_value(const std::string& section, const std::string& key,
                    const Variant& fallback = Variant()) const;
  // A nil value erases the key (the section stays).
  void set_value(const std::string& section, const std::string& key, const Variant& value);
  void erase_section_key(const std::string& section, const std::string& key);
  void erase_section(const std::string& section);
  void clear();
  // Null when there is no such section.
  const VariantDict* section(const std::string& section) const;
  // Section names in the order they are written.
  std::vector<std::string> get_sections() const;
  bool empty() const { return sections_.empty(); }

  // Sections named here are written first, in this order; the rest follow sorted by name.
  // Keys are written sorted by name.
  void set_section_order(std::vector<std::string> order) { order_ = std::move(order); }

  std::string to_text() const;
  // Replaces the contents with the parsed text. On failure the contents are left as they were
  // and `error` (when given) says which line failed.
  bool parse(std::string_view text, std::string* error = nullptr);

  // Reads and parses a file of at most `max_bytes`. On any failure the contents are left as
  // they were.
  ConfigResult load(const std::string& path, std::string* error = nullptr,
                    size_t max_bytes = CONFIG_MAX_FILE_BYTES);
  // Writes atomically: `<path>.tmp` beside it, flushed and synced, then renamed over the old
  // file. On failure the old file is untouched and `error` holds the reason.
  ConfigResult save(const std::string& path, std::string* error = nullptr) const;

  bool operator==(const ConfigFile& other) const { return sections_ == other.sections_; }

 private:
  std::map<std::string, VariantDict> sections_;
  std::vector<std::string> order_;
};

// One value as the file writes it: compact JSON, numbers always with a point or an exponent.
std::string config_value_to_text(const Variant& value);

// An integer read from a stored value: an integer, a number that is exactly one (3.0, as a
// JSON round trip makes it), or text that is exactly such a number ("7", "7.0"; not "7x", " 7"
// or one beyond 64 bits). Anything else gives `fallback`.
int64_t config_value_to_int(const Variant& value, int64_t fallback);

// Reads a whole file into `out`: CONFIG_OK, CONFIG_NOT_FOUND, CONFIG_CANNOT_READ, or
// CONFIG_TOO_LARGE for a file over `max_bytes`, which is learnt without reading it (`error`
// then names the size).
ConfigResult read_text_file(const std::string& path, std::string& out, std::string* error = nullptr,
                            size_t max_bytes = SIZE_MAX);
// Removes `<path>.tmp`, the temporary file of an atomic write, when one was left by a write that
// never finished. Holds the writers' lock, so a write in progress elsewhere is left alone.
// True when a file was removed; on failure `error` holds the reason.
bool remove_stale_temporary_file(const std::string& path, std::string* error = nullptr);
// Atomic write as ConfigFile::save does it.
ConfigResult write_text_file_atomic(const std::string& path, std::string_view text,
                                    std::string* error = nullptr);

}  // namespace sv
