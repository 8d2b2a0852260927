/*
 * Hashes text one byte at a time into 32 bits.
 */
#include "engine/core/text_hash.h"

namespace sv {

uint32_t stable_text_hash(std::string_view text) {
  uint32_t h = 2166136261u;
  // Unsigned, so bytes above 127 are not sign-extended into the xor.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace sv
