// JSON text <-> Variant. Integers stay integers and numbers with a fraction stay numbers.
#pragma once

#include <optional>
#include <string>

#include "engine/core/variant.h"

namespace sv {

// Compact JSON text (no spaces). Non-finite numbers are written as null.
std::string to_json(const Variant& value);

// The parsed value, or nothing (with `error` filled in when given) for text that is not JSON.
// Never throws. Unsigned integers beyond int64 become numbers.
std::optional<Variant> parse_json(const std::string& text, std::string* error = nullptr);

}  // namespace sv
