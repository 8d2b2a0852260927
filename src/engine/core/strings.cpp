/*
 * Text helpers that build, cut up or read std::string values and share no state. Formatting
 * measures before it writes, and number parsing accepts the whole text or nothing.
 */
#include "engine/core/strings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace sv {

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  // A pass through vsnprintf uses up its va_list, so the measuring pass gets a copy and `args`
  // stays fresh for the writing pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    // The extra byte holds the terminating zero that vsnprintf writes; the second resize drops it.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == sep) {
      parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  // The last piece is pushed even when empty: "a,,b" gives "a", "", "b", and empty text gives one
  // empty piece.
  parts.push_back(current);
  return parts;
}

std::string trim(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = text.find_last_not_of(" \t\r\n");
  return text.substr(b, e - b + 1);
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool parse_finite_double(const std::string& text, double& out) {
  // strtod would skip leading white space by itself, so it is refused beforehand.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // "1e999" sets errno, "abc" leaves `end` at the start and "1.5x" leaves it on the x; `out` is
  // untouched in each case.
  if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace sv
