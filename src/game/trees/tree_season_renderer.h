// Turns the one green tree picture into the month's trees: finds the canopy, recolours it with
// the month colour (frost and blue shadows in winter), sprinkles seeded blossoms on the crown
// edges in spring and splits the outline into crowns and wind source pixels. Stateless.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "game/trees/tree_analysis.h"

namespace sv {
class ResourceLoader;
}

namespace sv::trees {

class TreeSeasonRenderer {
 public:
  static constexpr double GREEN_HUE_MIN = 65.0 / 360.0;
  static constexpr double GREEN_HUE_MAX = 170.0 / 360.0;
  static constexpr double GREEN_MIN_SATURATION = 0.18;
  static constexpr double GREEN_MIN_VALUE = 0.08;
  static constexpr const char* TREE_SOURCE_PATH = "assets/room/sillvane/trees.png";
  static constexpr int BLOSSOM_SEGMENT_COUNT = 6;
  static constexpr int NO_CANOPY = 999999;
  static constexpr int EXPECTED_TREE_COUNT = 7;
  static constexpr int MIN_PEAK_DISTANCE = 6;
  static constexpr int MIN_PEAK_PROMINENCE = 1;
  static constexpr int MAX_BLOSSOMS = 48;

  // Loads TREE_SOURCE_PATH through `loader` and analyses it for a month index (0–11) and year seed.
  static TreeAnalysis build_month_texture(const ResourceLoader& loader, int month_index, int64_t year_seed);
  // The same from a picture in hand (what the loader gives); logs as build_month_texture.
  static TreeAnalysis build_from_image(const Image& source, int month_index, int64_t year_seed,
                                       const std::string& path = TREE_SOURCE_PATH);

  static bool is_canopy_pixel(const Color& color);
  static Color get_month_color(int month_index);
  static std::string get_season_name(int month_index);
  static bool is_winter_month(int month_index);
  static bool is_blossom_month(int month_index);
  // The month colour of one canopy pixel of that source colour.
  static Color tint_canopy_pixel(const Color& source, int month_index);
  static int64_t blossom_seed(int64_t year_seed, int month_index);
};

// The analyses of the shown months, one per month and year seed ("<seed>_<MM>"), so the picture
// work runs once per month.
class TreeMonthCache {
 public:
  const TreeAnalysis& get(const ResourceLoader& loader, int month_index, int64_t year_seed);
  static std::string key(int month_index, int64_t year_seed);
  bool contains(int month_index, int64_t year_seed) const { return cache_.count(key(month_index, year_seed)) != 0; }
  // The analysis when it has been built, else nullptr.
  const TreeAnalysis* find(int month_index, int64_t year_seed) const {
    auto it = cache_.find(key(month_index, year_seed));
    return it == cache_.end() ? nullptr : &it->second;
  }
  void clear() { cache_.clear(); }
  std::size_t size() const { return cache_.size(); }

 private:
  std::map<std::string, TreeAnalysis> cache_;
};

}  // namespace sv::trees
