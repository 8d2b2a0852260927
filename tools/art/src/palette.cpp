/*
 * Expands palette.def into a table built once, when all() is first called.
 */
#include "palette.h"

namespace sv::art::pal {

const std::vector<Named>& all() {
  static const std::vector<Named> list = {
#define X(name, rgb, role) {#name, hex(rgb), role},
#include "palette.def"
#undef X
  };
  return list;
}

}  // namespace sv::art::pal
