// Topiary shapes: the catalogue and the class-level rules for which shape comes next and whether
// a trim may be applied. The node part (drawing the shape) builds on this class.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace sv {

class PlantState;

struct TopiaryDefinition {
  std::string_view id;
  std::string_view name_key;
  bool seasonal = false;
  std::string_view texture_path;
};

// Whether the next trim may be applied now, and why not.
struct TopiaryEligibility {
  bool allowed = false;
  // "" when allowed, else the first failed rule: "missing_asset", "dead", "active", "not_adult",
  // "first_stage_locked", "waterings_locked".
  std::string reason;
  std::string shape_id;
  std::string shape_name_key;
  bool first_trim = false;
  int required_stage = 0;
  int current_stage = 0;
  int required_waterings = 0;
  int current_waterings = 0;
};

class PlantTopiaryController {
 public:
  static constexpr std::string_view CHRISTMAS_TREE_ID = "christmas_tree";

  static constexpr std::array<TopiaryDefinition, 9> TOPIARY_DEFINITIONS{{
      {"heart", "TOPIARY_HEART", false, "assets/room/sillvane/plant/topiary/heart.png"},
      {"dog", "TOPIARY_DOG", false, "assets/room/sillvane/plant/topiary/dog.png"},
      {"gnome", "TOPIARY_GNOME", false, "assets/room/sillvane/plant/topiary/gnome.png"},
      {"ship", "TOPIARY_SHIP", false, "assets/room/sillvane/plant/topiary/ship.png"},
      {"ball", "TOPIARY_BALL", false, "assets/room/sillvane/plant/topiary/ball.png"},
      {"grass", "TOPIARY_GRASS", false, "assets/room/sillvane/plant/topiary/grass.png"},
      {"hi", "TOPIARY_HI", false, "assets/room/sillvane/plant/topiary/hi.png"},
      {"orange", "TOPIARY_ORANGE", false, "assets/room/sillvane/plant/topiary/orange.png"},
      {"christmas_tree", "TOPIARY_CHRISTMAS_TREE", true,
       "assets/room/sillvane/plant/topiary/christmas_tree.png"},
  }};
  static constexpr std::array<std::string_view, 8> REGULAR_SHAPE_ORDER{
      "heart", "dog", "gnome", "ship", "ball", "grass", "hi", "orange"};
  static constexpr std::array<std::string_view, 8> SHAPE_ORDER = REGULAR_SHAPE_ORDER;

  // Answers whether a shape's picture exists; the caller decides how paths resolve.
  using AssetExists = std::function<bool(const std::string& texture_path)>;

  // The catalogue entry, or nullptr for an unknown id.
  static const TopiaryDefinition* get_definition(std::string_view shape_id);
  static bool has_shape(std::string_view shape_id);

  static std::string get_next_topiary_id(const PlantState& state, const std::string& date_key);
  // December belongs to its own year's winter, January to the year before; -1 otherwise.
  static int get_winter_season_id(const std::string& date_key);
  static std::string get_shape_for_trim_number(int completed_regular_trims);
  static bool is_christmas_topiary_period(const std::string& date_key);

  // The eligibility of the next trim for a plant on a date. A null asset check means that
  // every catalogued picture counts as present.
  static TopiaryEligibility can_apply_next_topiary(const PlantState& state,
                                                   const std::string& date_key,
                                                   const AssetExists& asset_exists = nullptr);
  // The shape argument is not looked at: trims always follow the cycle.
  static TopiaryEligibility can_apply_topiary(const std::string& shape_id, const PlantState& state,
                                              const std::string& date_key,
                                              const AssetExists& asset_exists = nullptr);
};

}  // namespace sv
