/*
 * Holds sections of key-value pairs in memory and turns them into text and back, each value
 * written as a JSON literal. Text coming in goes through parse line by line into a new map, which
 * replaces the old one once the whole text is accepted; a value is tried with a cheap literal
 * reader first and with the JSON parser second. Text going out is put together by to_text in the
 * order get_sections gives, and the helpers at the top quote names and values so that parse reads
 * them back. The preferred section order is kept apart from the contents and survives clear, parse
 * and load.
 */
#include "game/persistence/config_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/strings.h"

namespace sv {

namespace {

// ---- writing and reading single values ----------------------------------------------------------

// Names written without quotes. Everything else is quoted so that '=', ']', spaces, comment
// marks and line breaks inside a name cannot change how the line reads back.
bool is_bare_name(const std::string& name) {
  // An empty name is written as "", which read_name takes back as an empty string.
  if (name.empty()) return false;
  for (unsigned char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Plain printable ASCII needs no escaping; anything else goes through the JSON writer.
void append_string(std::string& out, const std::string& text) {
  // The scan comes before anything is appended, so switching to the JSON writer cannot leave half
  // a string in `out`. Bytes above 0x7E, and with them all non-ASCII text, take that way too.
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
      out += to_json(Variant(text));
      return;
    }
  }
  out += '"';
  out += text;
  out += '"';
}

// Gives a name as it stands in the file: dust_level stays bare, while a name with a space goes in
// quotes, which read_name undoes.
std::string name_to_text(const std::string& name) {
  if (is_bare_name(name)) return name;
  std::string out;
  append_string(out, name);
  return out;
}

// Rebuilds each code point from its lead byte and the six low bits of each following byte, then
// checks its range. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, which is at least 0x80 and passes;
// C0 80 gives 0, an overlong form, and fails. Empty text is valid.
bool is_valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails here, before the loop below could read past
    // the view.
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

// Also strips '\r', which is what makes CRLF files work, since parse splits at '\n' alone. The
// result is a view into the same buffer, and text made only of blanks gives an empty view.
std::string_view trim_view(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  size_t e = s.size();
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Length of the JSON string literal at the start of `s` (which begins with '"'), 0 if open.
size_t quoted_length(std::string_view s) {
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '\\') {
      // Steps over the escaped character, so an escaped quote does not end the literal and an
      // escaped backslash does not hide the quote after it.
      ++i;
    } else if (s[i] == '"') {
      return i + 1;
    }
  }
  return 0;
}

// A section or key name: a JSON string literal, or bare text that must be valid UTF-8.
bool read_name(std::string_view text, std::string& out) {
  if (!text.empty() && text[0] == '"') {
    // The literal has to fill the whole text; anything left after the closing quote makes the name
    // bad.
    if (quoted_length(text) != text.size()) return false;
    std::optional<Variant> v = parse_json(std::string(text));
    if (!v || !v->is_string()) return false;
    out = v->as_string();
    return true;
  }
  if (!is_valid_utf8(text)) return false;
  out.assign(text);
  return true;
}

// Calls itself for the items of arrays and dictionaries, so the rule that a float keeps its point
// holds at any depth.
void append_value(std::string& out, const Variant& value) {
  switch (value.type()) {
    case Variant::Type::Float: {
      double d = value.as_float();
      // JSON has no NaN or infinity. The null written instead means "no such key" to parse, so
      // such a value directly under a key is gone after a reload.
      if (!std::isfinite(d)) {
        out += "null";
        return;
      }
      std::string s = to_json(Variant(d));
      // Without a point the number would read back as an integer. A text of 3 becomes 3.0, and
      // 1e+20 becomes 1.0e+20, because the point has to stand before the exponent.
      if (s.find('.') == std::string::npos) {
        size_t e = s.find_first_of("eE");
        if (e == std::string::npos) {
          s += ".0";
        } else {
          s.insert(e, ".0");
        }
      }
      out += s;
      return;
    }
    case Variant::Type::Array: {
      out += '[';
      bool first = true;
      for (const Variant& item : *value.array()) {
        if (!first) out += ',';
        first = false;
        append_value(out, item);
      }
      out += ']';
      return;
    }
    case Variant::Type::Dictionary: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : *value.dictionary()) {
        if (!first) out += ',';
        first = false;
        append_string(out, key);
        out += ':';
        append_value(out, item);
      }
      out += '}';
      return;
    }
    case Variant::Type::String:
      append_string(out, value.as_string());
      return;
    default:
      out += to_json(value);
      return;
  }
}

// The common literals (integers, plain strings, flags) without the JSON parser; anything else,
// including every text it would reject, is left to it.
bool parse_simple_value(std::string_view t, Variant& out) {
  if (t == "true" || t == "false") {
    out = Variant(t == "true");
    return true;
  }
  if (t.empty()) return false;
  if (t[0] == '-' || (t[0] >= '0' && t[0] <= '9')) {
    size_t i = t[0] == '-' ? 1 : 0;
    size_t digits = t.size() - i;
    // Eighteen digits always fit in int64_t, so the loop below cannot overflow. Longer numbers, a
    // lone minus and leading zeros as in 007 are left to the JSON parser.
    if (digits == 0 || digits > 18 || (t[i] == '0' && digits > 1)) return false;
    int64_t v = 0;
    for (size_t k = i; k < t.size(); ++k) {
      if (t[k] < '0' || t[k] > '9') return false;
      v = v * 10 + (t[k] - '0');
    }
    out = Variant(i ? -v : v);
    return true;
  }
  // A lone quote is both the first and the last character; the length check keeps it from passing
  // as an empty string.
  if (t.size() >= 2 && t[0] == '"' && t.back() == '"') {
    std::string_view inner = t.substr(1, t.size() - 2);
    for (unsigned char c : inner) {
      if (c < 0x20 || c == '"' || c == '\\') return false;
    }
    if (!is_valid_utf8(inner)) return false;
    out = Variant(std::string(inner));
    return true;
  }
  return false;
}

}  // namespace

std::string config_value_to_text(const Variant& value) {
  std::string out;
  append_value(out, value);
  return out;
}

// ---- ConfigFile: sections and values ------------------------------------------------------------

bool ConfigFile::has_section(const std::string& section) const { return sections_.count(section) > 0; }

// Answers from the last parse alone. Giving the key a value later does not take it off the list.
bool ConfigFile::is_unreadable_value(const std::string& section, const std::string& key) const {
  for (const UnreadableValue& v : unreadable_values_) {
    if (v.section == section && v.key == key) return true;
  }
  return false;
}

bool ConfigFile::has_section_key(const std::string& section, const std::string& key) const {
  auto it = sections_.find(section);
  return it != sections_.end() && it->second.count(key) > 0;
}

// Neither set_value nor parse stores a nil, so a nil result with the default fallback means that
// the key is missing.
Variant ConfigFile::get_value(const std::string& section, const std::string& key,
                              const Variant& fallback) const {
  auto it = sections_.find(section);
  if (it == sections_.end()) return fallback;
  auto kit = it->second.find(key);
  return kit == it->second.end() ? fallback : kit->second;
}

void ConfigFile::set_value(const std::string& section, const std::string& key, const Variant& value) {
  // Tested before sections_[section] is touched, so erasing a key in an unknown section does not
  // create that section.
  if (value.is_nil()) {
    erase_section_key(section, key);
    return;
  }
  sections_[section][key] = value;
}

void ConfigFile::erase_section_key(const std::string& section, const std::string& key) {
  auto it = sections_.find(section);
  if (it != sections_.end()) it->second.erase(key);
}

void ConfigFile::erase_section(const std::string& section) { sections_.erase(section); }

// Leaves order_ alone, so a section order set once holds for later loads.
void ConfigFile::clear() {
  sections_.clear();
  unreadable_values_.clear();
}

const VariantDict* ConfigFile::section(const std::string& section) const {
  auto it = sections_.find(section);
  return it == sections_.end() ? nullptr : &it->second;
}

// Takes the names of order_ that exist, then the others as the map sorts them. With the order
// save, game and the sections alpha and game the result is game, alpha. A name listed twice in
// order_ is taken once, or to_text would write its section twice.
std::vector<std::string> ConfigFile::get_sections() const {
  std::vector<std::string> out;
  for (const std::string& name : order_) {
    if (sections_.count(name) && std::find(out.begin(), out.end(), name) == out.end()) {
      out.push_back(name);
    }
  }
  for (const auto& [name, keys] : sections_) {
    (void)keys;
    if (std::find(order_.begin(), order_.end(), name) == order_.end()) out.push_back(name);
  }
  return out;
}

// ---- ConfigFile: the text form ------------------------------------------------------------------

std::string ConfigFile::to_text() const {
  std::string out;
  bool first = true;
  for (const std::string& name : get_sections()) {
    // The blank line stands between sections only. A section without keys still writes its
    // heading, so it exists again after parse.
    if (!first) out += '\n';
    first = false;
    out += '[';
    out += name_to_text(name);
    out += "]\n";
    for (const auto& [key, value] : sections_.at(name)) {
      out += name_to_text(key);
      out += '=';
      append_value(out, value);
      out += '\n';
    }
  }
  return out;
}

// Collects everything in `parsed` and `unreadable` and moves them into the members at the very
// end, so an early return changes nothing. A section that appears twice is merged, and the last
// line for a key decides, even when that line is null or unreadable.
bool ConfigFile::parse(std::string_view text, std::string* error) {
  auto fail = [&](size_t line_no, const char* why) {
    if (error) *error = format("line %zu: %s", line_no, why);
    return false;
  };
  // A byte-order mark from an editor is not part of the first line.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  std::map<std::string, VariantDict> parsed;
  std::vector<UnreadableValue> unreadable;
  std::string current;
  bool in_section = false;
  size_t line_no = 0;
  size_t pos = 0;
  // The <= lets empty text, or the end after a final line break, run once as an empty line that is
  // skipped; pos is then past the size and the loop ends.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim_view(text.substr(pos, end - pos));
    pos = end + 1;
    ++line_no;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;

    // to_text quotes a key that starts with '[', so a line it wrote that begins with '[' is a
    // heading.
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      std::string name;
      if (!read_name(trim_view(line.substr(1, line.size() - 2)), name)) {
        return fail(line_no, "bad section name");
      }
      current = name;
      in_section = true;
      parsed[current];  // an empty section is still a section
      continue;
    }

    std::string key;
    std::string_view rest;
    // The quoted key is measured first, so an '=' inside the quotes is not taken for the
    // separator: "a=b"=1 gives the key a=b and the value 1.
    if (line[0] == '"') {
      size_t qlen = quoted_length(line);
      if (qlen == 0) return fail(line_no, "unterminated key");
      if (!read_name(line.substr(0, qlen), key)) return fail(line_no, "bad key");
      std::string_view after = trim_view(line.substr(qlen));
      if (after.empty() || after[0] != '=') return fail(line_no, "expected '=' after the key");
      rest = after.substr(1);
    } else {
      size_t eq = line.find('=');
      if (eq == std::string_view::npos) return fail(line_no, "expected key=value");
      if (!read_name(trim_view(line.substr(0, eq)), key)) return fail(line_no, "bad key");
      rest = line.substr(eq + 1);
    }
    if (!in_section) return fail(line_no, "key outside a section");

    std::string_view value_text = trim_view(rest);
    std::optional<Variant> value;
    Variant simple;
    if (parse_simple_value(value_text, simple)) {
      value = std::move(simple);
    } else {
      value = parse_json(std::string(value_text));
    }
    if (!value) {
      // One bad value costs only its key: the key reads as missing and the rest still loads.
      parsed[current].erase(key);
      unreadable.push_back({current, key, line_no});
      continue;
    }
    if (value->is_nil()) {
      parsed[current].erase(key);
    } else {
      parsed[current][key] = std::move(*value);
    }
  }
  sections_ = std::move(parsed);
  unreadable_values_ = std::move(unreadable);
  return true;
}

ConfigResult ConfigFile::load(const std::string& path, std::string* error, size_t max_bytes) {
  std::string text;
  const FileResult r = read_text_file(path, text, error, max_bytes);
  // The cast holds because ConfigResult takes its file codes from FileResult; the parse error is
  // the one code that belongs to this class.
  if (r != FILE_OK) return static_cast<ConfigResult>(r);
  if (!parse(text, error)) return CONFIG_PARSE_ERROR;
  return CONFIG_OK;
}

ConfigResult ConfigFile::save(const std::string& path, std::string* error) const {
  return static_cast<ConfigResult>(write_text_file_atomic(path, to_text(), error));
}

int64_t config_value_to_int(const Variant& value, int64_t fallback) {
  if (!value.is_string()) return value.as_int(fallback);
  const std::string& text = value.as_string();
  // Only a bare number: no spaces, signs other than a leading minus, or words JSON would take.
  // The length limit keeps a long text from being parsed at all.
  if (text.empty() || text.size() > 64) return fallback;
  if (!(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return fallback;
  // Filters characters only; the form is left to the parser. "7x" stops here, while "1-2" gets
  // through and is refused by parse_json.
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    if (!ok) return fallback;
  }
  std::optional<Variant> number = parse_json(text);
  if (!number || !number->is_number()) return fallback;
  return number->as_int(fallback);
}

}  // namespace sv
