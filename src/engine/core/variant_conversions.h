// Reading render values from Variants (scene descriptions, meta values).
#pragma once
#include "engine/core/variant.h"
#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace sv {

// "#rrggbb[aa]" or [r, g, b] / [r, g, b, a] with components 0–1. False otherwise.
bool color_from_variant(const Variant& value, Color& out);
// [x, y] of numbers. False otherwise.
bool vec2_from_variant(const Variant& value, Vec2& out);

}  // namespace sv
