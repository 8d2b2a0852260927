// sillvane_painter: paints every room picture and the logo.
//   --out DIR              write the pictures under DIR (the repository root for `make assets`)
//   --compare ROOT         after writing, compare every picture byte for byte with ROOT's copy
//                          and report committed pictures that the painter no longer makes
//   --preview FILE.png     compose the room in draw order, scaled x4, for looking at it
//     [--light MODE | --night] [--stage N] [--sprout N] [--topiary ID] [--cat] [--bird] [--cloudy] [--scale S]
//     [--crop X,Y,W,H] [--month M] [--dry L]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "painter.h"
#include "preview.h"

namespace fs = std::filesystem;
using namespace sv::art;

namespace {

AssetList paint_all() {
  AssetList list;
  paint_outside(list);
  paint_room(list);
  paint_props(list);
  paint_calendar(list);
  paint_plant(list);
  paint_topiary(list);
  paint_visitors(list);
  paint_branding(list);
  // paint_icons looks up the loading logo in the list built so far and adds nothing if it is
  // absent, so it has to follow paint_branding.
  paint_icons(list);
  return list;
}

int usage() {
  std::fprintf(stderr,
               "usage: sillvane_painter --out DIR [--compare ROOT]\n"
               "       sillvane_painter --preview FILE.png [--light MODE | --night] [--stage N] [--sprout N]\n"
               "                        [--topiary ID] [--cat] [--bird] [--cloudy] [--scale S]\n"
               "                        [--crop X,Y,W,H] [--month M] [--dry L]\n");
  // Exit code 2 marks a bad command line; failed writes and comparisons return 1.
  return 2;
}

// Carries on after a failure, so one run names every picture that could not be written.
bool write_all(const AssetList& list, const fs::path& root) {
  bool ok = true;
  for (const Asset& a : list) {
    const fs::path p = root / a.path;
    std::error_code ec;
    // The error code keeps this call from throwing. It is not read, because a folder that could
    // not be made shows up as a failed write_file below.
    fs::create_directories(p.parent_path(), ec);
    if (!write_file(p.string(), encode_png(a.image))) {
      std::fprintf(stderr, "painter: could not write %s\n", p.string().c_str());
      ok = false;
    }
  }
  return ok;
}

// Checks in both directions: first each painted picture against its copy under ref, then the PNG
// files under ref against the painted list. The fresh bytes are read back from out, so write_all
// must have run before. A picture adds at most one failure in the first pass.
int compare_all(const AssetList& list, const fs::path& out, const fs::path& ref) {
  int failures = 0;
  std::set<std::string> made;
  for (const Asset& a : list) {
    // Recorded before any check, so a picture that fails below is not also reported as no longer
    // painted.
    made.insert(a.path);
    std::vector<uint8_t> fresh, committed;
    if (!read_file((out / a.path).string(), fresh)) {
      std::fprintf(stderr, "painter: %s was not regenerated\n", a.path.c_str());
      ++failures;
    } else if (!read_file((ref / a.path).string(), committed)) {
      std::fprintf(stderr, "painter: %s is not committed (run `make assets`)\n", a.path.c_str());
      ++failures;
    } else if (fresh != committed) {
      std::fprintf(stderr, "painter: %s differs from its code (run `make assets`)\n", a.path.c_str());
      ++failures;
    }
  }
  // Pictures under the painter's folders that no code makes any more.
  for (const char* dir : {"assets/room", "assets/branding", "assets/icons"}) {
    std::error_code ec;
    const fs::path base = ref / dir;
    // A folder that does not exist under ref is skipped without counting as a problem.
    if (!fs::exists(base, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(base, ec)) {
      if (!e.is_regular_file() || e.path().extension() != ".png") continue;
      // The generic form uses forward slashes on every platform, matching the way asset paths are
      // spelled in the list.
      const std::string rel = fs::relative(e.path(), ref).generic_string();
      if (!made.count(rel)) {
        std::fprintf(stderr, "painter: %s is committed but no longer painted\n", rel.c_str());
        ++failures;
      }
    }
  }
  std::printf("painter: %zu pictures compared, %d problem(s)\n", list.size(), failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace

// Parses the options, paints everything once, then serves the preview and the output folder from
// that same list; one run may do both.
int main(int argc, char** argv) {
  std::string out, compare, preview;
  PreviewOptions opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i past the value, so in `--stage 3` the 3 is not parsed as an option of its own. If
    // nothing follows, it returns an empty string instead of reading past argv.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--out") out = next();
    else if (a == "--compare") compare = next();
    else if (a == "--preview") preview = next();
    else if (a == "--night") opt.light = "night";
    else if (a == "--light") opt.light = next();
    else if (a == "--stage") opt.stage = std::atoi(next().c_str());
    else if (a == "--sprout") opt.sprout = std::atoi(next().c_str());
    else if (a == "--topiary") opt.topiary = next();
    else if (a == "--cat") opt.cat = true;
    else if (a == "--bird") opt.bird = true;
    else if (a == "--cloudy") opt.cloudy = true;
    else if (a == "--month") opt.month = std::atoi(next().c_str());
    else if (a == "--dry") opt.dry = std::atoi(next().c_str());
    else if (a == "--scale") opt.scale = std::atoi(next().c_str());
    else if (a == "--crop") {
      // All four numbers are required: `10,20,30` converts only three and ends in the usage text.
      if (std::sscanf(next().c_str(), "%d,%d,%d,%d", &opt.crop_x, &opt.crop_y, &opt.crop_w, &opt.crop_h) != 4)
        return usage();
    }
    else return usage();
  }
  // --compare alone is not enough, since it works on pictures written under --out.
  if (out.empty() && preview.empty()) return usage();

  const AssetList list = paint_all();
  if (!preview.empty()) {
    Image room = compose_room(list, opt);
    // Cropping comes before scaling, so X, Y, W and H count room pixels, not those of the enlarged
    // preview.
    if (opt.crop_w > 0 && opt.crop_h > 0) room = crop(room, opt.crop_x, opt.crop_y, opt.crop_w, opt.crop_h);
    // A scale of zero or less, which includes text atoi cannot read, falls back to 4.
    if (!write_file(preview, encode_png(scale_nearest(room, opt.scale > 0 ? opt.scale : 4)))) {
      std::fprintf(stderr, "painter: could not write %s\n", preview.c_str());
      return 1;
    }
  }
  if (!out.empty()) {
    // Comparing after a failed write would only repeat the same failures, so the run stops here.
    if (!write_all(list, out)) return 1;
    if (!compare.empty()) return compare_all(list, out, compare);
    std::printf("painter: %zu pictures written under %s\n", list.size(), out.c_str());
  }
  return 0;
}
