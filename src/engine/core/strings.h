// printf-style formatting into std::string (std::format is missing from the browser toolchain).
#pragma once

#include <string>
#include <vector>

namespace sv {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

std::vector<std::string> split(const std::string& text, char sep);
std::string trim(const std::string& text);
bool starts_with(const std::string& text, const std::string& prefix);

}  // namespace sv
