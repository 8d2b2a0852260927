// A small dynamic value: the currency of save sections, the cloud dictionary and JSON text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sv {

class Variant {
 public:
  using Array = std::vector<Variant>;
  // Ordered so that files written from a dictionary are stable byte for byte.
  using Dictionary = std::map<std::string, Variant>;
  enum class Type { Nil, Bool, Int, Float, String, Array, Dictionary };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(bool v) : value_(v) {}
  Variant(int v) : value_(static_cast<int64_t>(v)) {}
  Variant(unsigned v) : value_(static_cast<int64_t>(v)) {}
  Variant(long v) : value_(static_cast<int64_t>(v)) {}
  Variant(long long v) : value_(static_cast<int64_t>(v)) {}
  Variant(unsigned long v) : value_(static_cast<int64_t>(v)) {}
  Variant(unsigned long long v) : value_(static_cast<int64_t>(v)) {}
  Variant(double v) : value_(v) {}
  Variant(float v) : value_(static_cast<double>(v)) {}
  Variant(const char* v) : value_(std::string(v)) {}
  Variant(std::string v) : value_(std::move(v)) {}
  Variant(Array v) : value_(std::move(v)) {}
  Variant(Dictionary v) : value_(std::move(v)) {}

  Type type() const { return static_cast<Type>(value_.index()); }
  bool is_nil() const { return type() == Type::Nil; }
  bool is_bool() const { return type() == Type::Bool; }
  bool is_int() const { return type() == Type::Int; }
  bool is_float() const { return type() == Type::Float; }
  bool is_number() const { return is_int() || is_float(); }
  bool is_string() const { return type() == Type::String; }
  bool is_array() const { return type() == Type::Array; }
  bool is_dictionary() const { return type() == Type::Dictionary; }

  // Typed reads with a default. Conversions happen only when they are exact:
  // 3.0 reads as the integer 3, 3.5 does not; "12" is not a number.
  bool as_bool(bool fallback = false) const;
  int64_t as_int(int64_t fallback = 0) const;
  double as_float(double fallback = 0.0) const;
  std::string as_string(const std::string& fallback = "") const;

  // Null when the value is of another type.
  const Array* array() const { return std::get_if<Array>(&value_); }
  Array* array() { return std::get_if<Array>(&value_); }
  const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }
  Dictionary* dictionary() { return std::get_if<Dictionary>(&value_); }

  // Dictionary helpers: a missing key (or a non-dictionary) reads as nil.
  bool has(const std::string& key) const;
  const Variant& get(const std::string& key) const;

  bool operator==(const Variant& other) const { return value_ == other.value_; }
  bool operator!=(const Variant& other) const { return !(*this == other); }

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Array, Dictionary> value_;
};

using VariantArray = Variant::Array;
using VariantDict = Variant::Dictionary;

// Reads a key of a dictionary with an explicit default (the conventions' "read with a default").
bool dict_bool(const VariantDict& d, const std::string& key, bool fallback);
int64_t dict_int(const VariantDict& d, const std::string& key, int64_t fallback);
double dict_float(const VariantDict& d, const std::string& key, double fallback);
std::string dict_string(const VariantDict& d, const std::string& key, const std::string& fallback);

}  // namespace sv
