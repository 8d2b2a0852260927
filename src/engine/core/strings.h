// printf-style formatting into std::string (std::format is missing from the browser toolchain).
#pragma once

#include <string>
#include <vector>

namespace sv {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

std::vector<std::string> split(const std::string& text, char sep);
std::string trim(const std::string& text);
bool starts_with(const std::string& text, const std::string& prefix);

// The whole text as a finite number ("1.5", "2", "-3e2"); leading white space, trailing text,
// "nan" and "inf" are refused.
bool parse_finite_double(const std::string& text, double& out);

}  // namespace sv
