// The previews: pictures of the room, its plant, its notices and its interface for a person to
// look at, written by `make previews` (the sillvane_previews program) and never run by ctest. A
// preview still stops with a message when the scene it pictures is not there.
#pragma once

#include <string>

#include "engine/render/image.h"

namespace sv::preview {

// The folder for one preview's pictures, `<output folder>/<name>`, created on first use.
std::string folder(const std::string& name);

// Each pixel as an s × s block.
Image upscale(const Image& src, int s);

}  // namespace sv::preview
