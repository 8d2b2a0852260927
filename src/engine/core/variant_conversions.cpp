/*
 * Turns loosely typed values into colours and 2D vectors. Each function checks the whole shape
 * first and writes `out` only on success, so a default set by the caller survives bad input.
 */
#include "engine/core/variant_conversions.h"

namespace sv {

bool color_from_variant(const Variant& value, Color& out) {
  if (value.is_string()) {
    auto c = Color::parse_hex(value.as_string());
    if (!c) return false;
    out = *c;
    return true;
  }
  const VariantArray* a = value.array();
  if (a == nullptr || (a->size() != 3 && a->size() != 4)) return false;
  // Alpha starts at 1, so a three-number array gives an opaque colour. Components are not clamped.
  float comp[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < a->size(); ++i) {
    if (!(*a)[i].is_number()) return false;
    comp[i] = static_cast<float>((*a)[i].as_float());
  }
  out = {comp[0], comp[1], comp[2], comp[3]};
  return true;
}

bool vec2_from_variant(const Variant& value, Vec2& out) {
  const VariantArray* a = value.array();
  if (a == nullptr || a->size() != 2 || !(*a)[0].is_number() || !(*a)[1].is_number()) return false;
  out = {static_cast<float>((*a)[0].as_float()), static_cast<float>((*a)[1].as_float())};
  return true;
}

}  // namespace sv
