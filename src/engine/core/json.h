// JSON text <-> Variant. Integers stay integers and numbers with a fraction stay numbers.
#pragma once

#include <optional>
#include <string>

#include "engine/core/variant.h"

namespace sv {

// Compact JSON text (no spaces). Non-finite numbers are written as null.
std::string to_json(const Variant& value);

// `text` as one JSON string literal, quotes included, safe to splice into page script: quotes,
// backslashes and control characters are escaped, and so are U+2028/U+2029 (line ends to older
// JavaScript) and "</" (so "</script>" cannot close an inline script). Invalid UTF-8 bytes become
// U+FFFD.
std::string to_json_string_literal(const std::string& text);

// The parsed value, or nothing (with `error` filled in when given) for text that is not JSON.
// Never throws. Unsigned integers beyond int64 become numbers.
std::optional<Variant> parse_json(const std::string& text, std::string* error = nullptr);

}  // namespace sv
