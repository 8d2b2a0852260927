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
// A value that is not a JSON literal (1e999, a stray word) leaves out its key alone and is
// listed by unreadable_values(). Anything else (a line that is neither, a key before the first
// section, invalid UTF-8 in a name) breaks the structure and makes the whole text unparsable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/variant.h"

namespace sv {

// Result codes of reading and writing; 0 means success. The file codes are FileResult's.
enum ConfigResult : int {
  CONFIG_OK = FILE_OK,
  CONFIG_NOT_FOUND = FILE_NOT_FOUND,
  CONFIG_CANNOT_READ = FILE_CANNOT_READ,
  CONFIG_PARSE_ERROR = 3,  // the file was read but is not in this format
  CONFIG_CANNOT_WRITE = FILE_CANNOT_WRITE,
  CONFIG_TOO_LARGE = FILE_TOO_LARGE,
};

// No save comes near this; a larger file is not worth the time and memory parsing it takes.
constexpr size_t CONFIG_MAX_FILE_BYTES = size_t{4} << 20;

class ConfigFile {
 public:
  // A key whose value could not be read; the key is left out of its section.
  struct UnreadableValue {
    std::string section;
    std::string key;
    size_t line = 0;
  };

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
  // The values the last parse could not read, in file order; clear() forgets them.
  const std::vector<UnreadableValue>& unreadable_values() const { return unreadable_values_; }
  bool is_unreadable_value(const std::string& section, const std::string& key) const;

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
  // Writes atomically (write_text_file_atomic). On failure the old file is untouched and
  // `error` holds the reason.
  ConfigResult save(const std::string& path, std::string* error = nullptr) const;

  bool operator==(const ConfigFile& other) const { return sections_ == other.sections_; }

 private:
  std::map<std::string, VariantDict> sections_;
  std::vector<std::string> order_;
  std::vector<UnreadableValue> unreadable_values_;
};

// One value as the file writes it: compact JSON, numbers always with a point or an exponent.
std::string config_value_to_text(const Variant& value);

// An integer read from a stored value: an integer, a number that is exactly one (3.0, as a
// JSON round trip makes it), or text that is exactly such a number ("7", "7.0"; not "7x", " 7"
// or one beyond 64 bits). Anything else gives `fallback`.
int64_t config_value_to_int(const Variant& value, int64_t fallback);

}  // namespace sv
