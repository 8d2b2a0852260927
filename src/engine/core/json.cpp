/*
 * Converts between Variant trees and JSON text by way of nlohmann's tree, and writes string
 * literals for page script without that library. Reading runs in a fixed order: the nesting is
 * counted on the raw text, the text is parsed, then the tree is copied into Variants, and a
 * failure at any step gives up the whole value. Writing builds the nlohmann tree recursively and
 * dumps it. Nothing is shared between calls.
 */
#include "engine/core/json.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace sv {

namespace {

nlohmann::json to_nlohmann(const Variant& v) {
  switch (v.type()) {
    case Variant::Type::Nil: return nullptr;
    case Variant::Type::Bool: return v.as_bool();
    case Variant::Type::Int: return v.as_int();
    case Variant::Type::Float: {
      double d = v.as_float();
      if (!std::isfinite(d)) return nullptr;
      return d;
    }
    case Variant::Type::String: return v.as_string();
    case Variant::Type::Array: {
      nlohmann::json out = nlohmann::json::array();
      for (const Variant& item : *v.array()) out.push_back(to_nlohmann(item));
      return out;
    }
    case Variant::Type::Dictionary: {
      nlohmann::json out = nlohmann::json::object();
      for (const auto& [key, item] : *v.dictionary()) out[key] = to_nlohmann(item);
      return out;
    }
  }
  return nullptr;
}

// Depth-limited so that hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 256;

// Copies one node and recurses into its children with depth + 1. `out` is assigned only after all
// children have converted, so a failure deep down leaves it untouched at each level above.
bool from_nlohmann(const nlohmann::json& j, Variant& out, int depth) {
  if (depth > kMaxDepth) return false;
  switch (j.type()) {
    case nlohmann::json::value_t::null: out = Variant(); return true;
    case nlohmann::json::value_t::boolean: out = Variant(j.get<bool>()); return true;
    case nlohmann::json::value_t::number_integer: out = Variant(j.get<int64_t>()); return true;
    case nlohmann::json::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      // The parser gives non-negative integers as unsigned, so a plain 5 arrives here and becomes
      // an Int. 9223372036854775807 still fits; one more becomes a Float and may lose low digits.
      if (u <= static_cast<uint64_t>(INT64_MAX)) {
        out = Variant(static_cast<int64_t>(u));
      } else {
        out = Variant(static_cast<double>(u));
      }
      return true;
    }
    case nlohmann::json::value_t::number_float: out = Variant(j.get<double>()); return true;
    case nlohmann::json::value_t::string: out = Variant(j.get<std::string>()); return true;
    case nlohmann::json::value_t::array: {
      VariantArray arr;
      arr.reserve(j.size());
      for (const auto& item : j) {
        Variant v;
        if (!from_nlohmann(item, v, depth + 1)) return false;
        arr.push_back(std::move(v));
      }
      out = Variant(std::move(arr));
      return true;
    }
    case nlohmann::json::value_t::object: {
      VariantDict dict;
      for (auto it = j.begin(); it != j.end(); ++it) {
        Variant v;
        if (!from_nlohmann(it.value(), v, depth + 1)) return false;
        dict[it.key()] = std::move(v);
      }
      out = Variant(std::move(dict));
      return true;
    }
    default: return false;
  }
}

}  // namespace

std::string to_json(const Variant& value) {
  // Replace invalid UTF-8 rather than throw.
  return to_nlohmann(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// Deepest bracket nesting outside strings. Checked before parsing so that hostile input cannot
// exhaust the stack, without a per-value parser callback on the hot path.
int max_nesting(const std::string& text) {
  // Counts brackets without matching their kinds, since the parser judges that later. For
  // [{"a":"]["}] the answer is 2: the brackets inside the string are skipped.
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Steps over the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      // A stray closing bracket must not take the depth below zero, or later openings would be
      // undercounted.
      if (depth > 0) --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<Variant> parse_json(const std::string& text, std::string* error) {
  if (max_nesting(text) > kMaxDepth) {
    if (error) *error = "nesting too deep";
    return std::nullopt;
  }
  // With exceptions off, a syntax error comes back as a discarded value, which has to be checked
  // before the tree is used.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return std::nullopt;
  }
  Variant out;
  if (!from_nlohmann(j, out, 0)) {
    if (error) *error = "unsupported JSON value";
    return std::nullopt;
  }
  return out;
}

namespace {

// Length of the valid UTF-8 sequence at `i`, 0 when the bytes there are not one.
size_t utf8_sequence_length(const std::string& s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // The lead byte's top bits give the length; a continuation byte (0x80 to 0xBF) cannot start a
  // sequence and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Smallest code point allowed for each length, indexed by n. C0 AF decodes to 0x2F, below 0x80,
  // so this overlong form is refused.
  static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string to_json_string_literal(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 16);
  out.push_back('"');
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = utf8_sequence_length(text, i);
    if (n == 0) {
      // Only one byte is consumed, so decoding resumes at the very next one: a cut-off E2 82 at
      // the end yields two replacements.
      out += "\\ufffd";
      ++i;
      continue;
    }
    // E2 80 A8 and E2 80 A9 are U+2028 and U+2029. Testing n == 3 first guarantees that both
    // following bytes exist.
    if (n == 3 && c == 0xE2 && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
    } else if (n > 1) {
      out.append(text, i, n);
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else if (c == '/' && i > 0 && text[i - 1] == '<') {
      // "\/" reads back as a plain slash, so the string's value is unchanged.
      out += "\\/";
    } else {
      out.push_back(static_cast<char>(c));
    }
    i += n;
  }
  out.push_back('"');
  return out;
}

}  // namespace sv
