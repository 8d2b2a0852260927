// Resource paths are relative to the resource root ("assets/room/sillvane/wall.png"). The root
// is $SILLVANE_RESOURCE_DIR, else the executable's directory or the nearest parent of it that
// holds assets/, else the source tree the binary was built from, else the working directory.
#pragma once
#include <string>

namespace sv {

std::string resource_root();
// Tests and tools may pin the root; "" goes back to the search above.
void set_resource_root(const std::string& root);
// Absolute paths pass through; others are joined to the root.
std::string resolve_resource_path(const std::string& path);
// The running executable's path ("" when unknown).
std::string executable_path();

}  // namespace sv
