// Arbitrary bytes through the string literal the cloud save travels in to the page: the literal
// must always be valid JSON holding one string, never carry a raw line separator, control
// character or "</", and give back ASCII text exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/json.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "fuzz_json_string_literal: %s\n", what);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string literal = sv::to_json_string_literal(text);
  for (unsigned char c : literal)
    if (c < 0x20 || c == 0x7F) fail("raw control character");
  if (literal.find("\xE2\x80\xA8") != std::string::npos || literal.find("\xE2\x80\xA9") != std::string::npos)
    fail("raw U+2028/U+2029");
  if (literal.find("</") != std::string::npos) fail("raw </");
  std::optional<sv::Variant> back = sv::parse_json(literal);
  if (!back || !back->is_string()) fail("not a JSON string");
  bool ascii = true;
  for (unsigned char c : text) ascii = ascii && c < 0x80;
  if (ascii && back->as_string() != text) fail("ASCII text changed");
  return 0;
}
