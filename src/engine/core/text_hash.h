// The stable 32-bit text hash: FNV-1a over the UTF-8 bytes of the text.
// Offset basis 2166136261, prime 16777619, arithmetic modulo 2^32. The same bytes give the
// same value on every platform and every run; "" hashes to 2166136261.
#pragma once

#include <cstdint>
#include <string_view>

namespace sv {

uint32_t stable_text_hash(std::string_view text);

}  // namespace sv
