// sillvane_previews [OUTPUT_FOLDER] [gtest options]: runs every preview, writing its pictures
// into a folder of its own under OUTPUT_FOLDER ("previews" by default).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "previews/preview.h"

namespace sv::preview {

namespace {
std::string& output_root() {
  static std::string root = "previews";
  return root;
}
}  // namespace

std::string folder(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(output_root()) / name;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

Image upscale(const Image& src, int s) {
  Image out(src.width() * s, src.height() * s);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.set_pixel_rgba8(x, y, src.get_pixel_rgba8(x / s, y / s));
  return out;
}

}  // namespace sv::preview

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);  // takes out the --gtest_* options
  if (argc > 2) {
    std::fprintf(stderr, "usage: sillvane_previews [OUTPUT_FOLDER] [--gtest_filter=...]\n");
    return 2;
  }
  if (argc == 2) sv::preview::output_root() = argv[1];
  const int status = RUN_ALL_TESTS();
  std::printf("previews: pictures in %s/\n", sv::preview::output_root().c_str());
  return status;
}
