// Helpers the save and plant tests share: a whole file read or written, and a value as a browser
// page hands it back.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/variant.h"

namespace sv::test {

inline std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_all(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// What a JavaScript page may hand back: every integer as a number.
inline Variant as_page_numbers(const Variant& v) {
  if (v.is_int()) return Variant(static_cast<double>(v.as_int()));
  if (const VariantArray* a = v.array()) {
    VariantArray out;
    for (const Variant& item : *a) out.push_back(as_page_numbers(item));
    return out;
  }
  if (const VariantDict* d = v.dictionary()) {
    VariantDict out;
    for (const auto& [key, item] : *d) out[key] = as_page_numbers(item);
    return out;
  }
  return v;
}

}  // namespace sv::test
