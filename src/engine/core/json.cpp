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

bool from_nlohmann(const nlohmann::json& j, Variant& out, int depth) {
  if (depth > kMaxDepth) return false;
  switch (j.type()) {
    case nlohmann::json::value_t::null: out = Variant(); return true;
    case nlohmann::json::value_t::boolean: out = Variant(j.get<bool>()); return true;
    case nlohmann::json::value_t::number_integer: out = Variant(j.get<int64_t>()); return true;
    case nlohmann::json::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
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
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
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

}  // namespace sv
