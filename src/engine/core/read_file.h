// A whole file into memory. Read errors are answers here: std::ifstream opens a folder and then
// throws from its first read when the bytes are pulled through an istreambuf_iterator.
#pragma once

#include <optional>
#include <string>

namespace sv {

// The file's bytes; nothing when it cannot be opened or read (a folder, for one).
std::optional<std::string> read_file(const std::string& path);

}  // namespace sv
