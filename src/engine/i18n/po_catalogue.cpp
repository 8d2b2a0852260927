/*
 * Parses PO text into a map from message key to translation. The parser walks line by line and
 * gathers strings into one Entry, while `field` remembers which string a following quoted line
 * continues. When a line opens the next entry, and once more at the end of the text, the gathered
 * entry is stored, left out or reported, and the state is reset. Loading a file runs the same
 * parser and then logs the problems it collected.
 */
#include "engine/i18n/po_catalogue.h"

#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/core/strings.h"

namespace sv {

namespace {

// ID_PLURAL and STR_OTHER give the continuation lines of unused plural strings a place to go;
// otherwise they would be appended to the id or to msgstr[0].
enum class Field { NONE, CTXT, ID, ID_PLURAL, STR, STR_OTHER };

// The has_ flags tell a string that is present but empty from one that is absent; the header
// entry, with its empty msgid, depends on this.
struct Entry {
  std::string ctxt, id, str;
  bool has_ctxt = false, has_id = false, has_str = false, fuzzy = false;
};

// Dropping a trailing '\r' lets files with CRLF line ends parse like the others.
std::string_view strip(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One quoted piece ("...") decoded into `out`; false when it is not a well-formed piece.
bool decode_quoted(std::string_view s, std::string& out, std::string& why) {
  // The size test matters for a lone quote, which is both the first and the last character.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    why = "expected a quoted string";
    return false;
  }
  s = s.substr(1, s.size() - 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      why = "unescaped quote inside a string";
      return false;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // Moves on to the character after the backslash. In "abc\" the closing quote has been cut off
    // already, so nothing follows the backslash and the piece is refused.
    if (++i >= s.size()) {
      why = "string ends in a backslash";
      return false;
    }
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case '\'': out += '\''; break;
      case '?': out += '?'; break;
      case 'x': {
        // Takes two digits at most: \x41B decodes to the byte 0x41, 'A', followed by a plain B.
        int value = 0, digits = 0;
        while (i + 1 < s.size() && digits < 2 && hex_value(s[i + 1]) >= 0) value = value * 16 + hex_value(s[++i]), ++digits;
        if (digits == 0) {
          why = "\\x without hex digits";
          return false;
        }
        out += static_cast<char>(value);
        break;
      }
      default:
        if (s[i] >= '0' && s[i] <= '7') {
          // Takes up to three octal digits: \101 goes 1, 8, 65, which is 'A'. Three digits can
          // reach 511, so the mask keeps the low eight bits.
          int value = s[i] - '0', digits = 1;
          while (i + 1 < s.size() && digits < 3 && s[i + 1] >= '0' && s[i + 1] <= '7') value = value * 8 + (s[++i] - '0'), ++digits;
          out += static_cast<char>(value & 0xFF);
          break;
        }
        why = std::string("unknown escape \\") + s[i];
        return false;
    }
  }
  return true;
}

}  // namespace

int PoCatalogue::parse(std::string_view text) {
  entries_.clear();
  language_.clear();
  problems_.clear();

  Entry entry;
  Field field = Field::NONE;
  // A flag comment stands before its entry, so the flag waits here until the first keyword of that
  // entry takes it.
  bool next_fuzzy = false;
  bool broken = false;  // the current entry had a bad line: dropped as a whole
  int line_no = 0;

  auto problem = [&](const std::string& what) {
    problems_.push_back(format("line %d: %s", line_no, what.c_str()));
  };
  // Closes the gathered entry and resets the state. A broken entry is dropped without a message,
  // since its bad line was reported when it was read.
  auto finish = [&]() {
    if (entry.has_id && entry.has_str && !broken) {
      // Only an empty id without a context is the header; an empty id with a context is kept like
      // other entries.
      if (entry.id.empty() && !entry.has_ctxt) {
        // The header: only its Language field matters here.
        for (const std::string& line : split(entry.str, '\n')) {
          if (starts_with(line, "Language:")) language_ = trim(line.substr(9));
        }
      } else if (!entry.fuzzy && !entry.str.empty()) {
        // Context "menu" and id "Open" become "menu\x04Open", so the same id can have one
        // translation per context. A later entry with the same key replaces the earlier one.
        std::string key = entry.has_ctxt ? entry.ctxt + '\x04' + entry.id : entry.id;
        entries_[key] = entry.str;
      }
    } else if ((entry.has_id || entry.has_str || entry.has_ctxt) && !broken) {
      problem(entry.has_id ? "entry without msgstr" : "msgstr without msgid");
    }
    entry = Entry{};
    field = Field::NONE;
    broken = false;
  };

  std::size_t pos = 0;
  // The last line needs no newline: `end` becomes the text size and `pos` steps beyond it, which
  // ends the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = strip(text.substr(pos, end - pos));
    pos = end + 1;
    ++line_no;
    // A UTF-8 byte order mark would otherwise stick to the first keyword or '#' and make the line
    // unknown.
    if (line_no == 1 && line.size() >= 3 && line.substr(0, 3) == "\xEF\xBB\xBF") line = strip(line.substr(3));

    if (line.empty()) continue;
    if (line.front() == '#') {
      // "#," flags; "#~" obsolete entries are comments too.
      if (line.size() > 1 && line[1] == ',') {
        // Flags belong to the entry that follows, so the gathered one is closed first. Other
        // comments leave it open.
        if (entry.has_id || entry.has_str || entry.has_ctxt || broken) finish();
        if (line.find("fuzzy") != std::string_view::npos) next_fuzzy = true;
      }
      continue;
    }
    if (line.front() == '"') {
      std::string piece, why;
      if (!decode_quoted(line, piece, why)) {
        problem(why);
        // One bad continuation drops the whole entry, so a translation with a piece missing is
        // never stored.
        if (field != Field::NONE) broken = true;
        continue;
      }
      switch (field) {
        case Field::CTXT: entry.ctxt += piece; break;
        case Field::ID: entry.id += piece; break;
        case Field::STR: entry.str += piece; break;
        case Field::ID_PLURAL:
        case Field::STR_OTHER: break;
        case Field::NONE: problem("string outside an entry"); break;
      }
      continue;
    }

    std::size_t space = line.find_first_of(" \t");
    std::string_view keyword = line.substr(0, space);
    // A keyword with nothing after it leaves `rest` empty, which decode_quoted then refuses.
    std::string_view rest = space == std::string_view::npos ? std::string_view() : strip(line.substr(space));
    Field next;
    if (keyword == "msgctxt") {
      next = Field::CTXT;
    } else if (keyword == "msgid") {
      next = Field::ID;
    } else if (keyword == "msgid_plural") {
      next = Field::ID_PLURAL;
    } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
      next = Field::STR;
    } else if (keyword.size() > 7 && keyword.substr(0, 7) == "msgstr[") {
      next = Field::STR_OTHER;
    } else {
      problem("unknown keyword " + std::string(keyword.substr(0, 40)));
      if (entry.has_ctxt || entry.has_id || entry.has_str) broken = true;
      continue;
    }
    // msgctxt, or a msgid after an id or a translation, starts the next entry.
    bool started = entry.has_ctxt || entry.has_id || entry.has_str || broken;
    // A msgid directly after its msgctxt stays in the same entry, as has_id and has_str are still
    // false.
    if (started && (next == Field::CTXT || (next == Field::ID && (entry.has_id || entry.has_str)))) {
      finish();
      started = false;
    }
    if (!started) {
      entry.fuzzy = next_fuzzy;
      next_fuzzy = false;
    }
    std::string piece, why;
    if (!decode_quoted(rest, piece, why)) {
      problem(why);
      // The has_ flags are still set below for a bad string, so the next msgid is recognised as a
      // new entry and the damage ends there.
      broken = true;
    }
    field = next;
    switch (next) {
      case Field::CTXT: entry.has_ctxt = true; entry.ctxt = piece; break;
      case Field::ID: entry.has_id = true; entry.id = piece; break;
      case Field::STR:
        if (entry.has_str) {
          problem("second msgstr in one entry");
          broken = true;
        }
        entry.has_str = true;
        entry.str = piece;
        break;
      case Field::ID_PLURAL:
      case Field::STR_OTHER:
      case Field::NONE: break;
    }
  }
  // No further line closes the last entry, so it is closed here.
  finish();
  return static_cast<int>(problems_.size());
}

bool PoCatalogue::load(const std::string& path) {
  std::optional<std::string> text = read_file(path);
  if (!text) {
    log_warning(format("PoCatalogue: could not read %s", path.c_str()));
    entries_.clear();
    return false;
  }
  parse(*text);
  // Problems inside the file are only logged; the result says whether the file could be read.
  for (const std::string& p : problems_) log_warning(format("PoCatalogue: %s: %s", path.c_str(), p.c_str()));
  return true;
}

// The pointer leads into the map and becomes invalid when the catalogue is parsed again.
const std::string* PoCatalogue::find(const std::string& msgid) const {
  auto it = entries_.find(msgid);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace sv
