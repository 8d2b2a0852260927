/*
 * Typed reads of a Variant and of dictionary entries. Each read looks at the type actually held
 * and gives the caller's fallback when it does not fit. A missing key turns into a shared nil
 * value, which fits no typed read, so it ends in the same fallback.
 */
#include "engine/core/variant.h"

#include <cmath>
#include <limits>

namespace sv {

bool Variant::as_bool(bool fallback) const {
  if (const bool* b = std::get_if<bool>(&value_)) return *b;
  return fallback;
}

int64_t Variant::as_int(int64_t fallback) const {
  if (const int64_t* i = std::get_if<int64_t>(&value_)) return *i;
  if (const double* d = std::get_if<double>(&value_)) {
    // Only exact, representable integers convert (a JSON round trip may turn 3 into 3.0).
    if (std::isfinite(*d) && std::floor(*d) == *d && *d >= -9.2e18 && *d <= 9.2e18) {
      // The bounds sit just inside the int64 limit of about 9.22e18, because casting a double
      // beyond that limit is undefined behaviour.
      return static_cast<int64_t>(*d);
    }
  }
  return fallback;
}

double Variant::as_float(double fallback) const {
  if (const double* d = std::get_if<double>(&value_)) return *d;
  if (const int64_t* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
  return fallback;
}

std::string Variant::as_string(const std::string& fallback) const {
  if (const std::string* s = std::get_if<std::string>(&value_)) return *s;
  return fallback;
}

bool Variant::has(const std::string& key) const {
  const Dictionary* d = dictionary();
  return d != nullptr && d->count(key) > 0;
}

const Variant& Variant::get(const std::string& key) const {
  // Static, because the function returns a reference that must outlive the call. A found value is
  // referenced in place and lasts only as long as its dictionary entry.
  static const Variant kNil;
  const Dictionary* d = dictionary();
  if (d == nullptr) return kNil;
  auto it = d->find(key);
  return it == d->end() ? kNil : it->second;
}

namespace {
const Variant& lookup(const VariantDict& d, const std::string& key) {
  static const Variant kNil;
  auto it = d.find(key);
  return it == d.end() ? kNil : it->second;
}
}  // namespace

// A key that holds another type reads like a missing one: the string "true" gives the fallback
// here.
bool dict_bool(const VariantDict& d, const std::string& key, bool fallback) {
  return lookup(d, key).as_bool(fallback);
}
int64_t dict_int(const VariantDict& d, const std::string& key, int64_t fallback) {
  return lookup(d, key).as_int(fallback);
}
double dict_float(const VariantDict& d, const std::string& key, double fallback) {
  return lookup(d, key).as_float(fallback);
}
std::string dict_string(const VariantDict& d, const std::string& key, const std::string& fallback) {
  return lookup(d, key).as_string(fallback);
}

}  // namespace sv
