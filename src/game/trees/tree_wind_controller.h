// The wind in the trees: single darkened canopy pixels ("accents") placed near the top of each
// crown, swayed one pixel right and left in a wave that travels from crown to crown with the
// wind. The layout is computed once per configure; per frame only a timer runs, and the node
// redraws at each sway step.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/canvas_item.h"
#include "game/trees/tree_analysis.h"

namespace sv::trees {

struct WindAccent {
  Point base_position;
  Color color;
  int region_index = 0;
  int height_level = 0;
  int requested_height_level = 0;
  bool is_center_bonus = false;
};

class TreeWindController : public CanvasItem {
 public:
  static constexpr int WIND_NONE = 0;
  static constexpr int WIND_LIGHT = 1;
  static constexpr int WIND_MEDIUM = 2;
  static constexpr int DIRECTION_LEFT_TO_RIGHT = 0;
  static constexpr int DIRECTION_RIGHT_TO_LEFT = 1;
  static constexpr int MIN_ACCENT_COUNT = 10;
  static constexpr int MAX_ACCENT_COUNT = 14;
  static constexpr std::array<std::array<int, 7>, 4> HEIGHT_PATTERNS = {{
      {0, 1, 0, 2, 0, 1, 0},
      {1, 0, 1, 0, 2, 0, 1},
      {0, 1, 0, 1, 0, 2, 0},
      {1, 0, 2, 0, 1, 0, 1},
  }};

  TreeWindController();
  explicit TreeWindController(std::string name);

  // Replaces the layout and restarts the sway at step 0. Seeds are full 64-bit values; both are
  // masked to 31 bits here.
  void configure(const std::vector<TreeRegion>& tree_regions, const std::vector<WindSource>& wind_sources,
                 const CanopySet& canopy_pixel_set, int wind_strength, int wind_direction, int64_t layout_seed,
                 int64_t timing_seed);
  void configure(const TreeAnalysis& analysis, int wind_strength, int wind_direction, int64_t layout_seed,
                 int64_t timing_seed) {
    configure(analysis.tree_regions, analysis.wind_sources, analysis.canopy_pixel_set, wind_strength,
              wind_direction, layout_seed, timing_seed);
  }
  void set_debug_draw_tree_analysis(bool enabled);

  void _process(double delta) override;
  // The next step of the sway.
  double _time_to_next_process() const override;
  // Its steps are irregular and 0.45 s or more apart: one may come this much later, in the
  // frame of something else's step (the rain's), rather than wake a window on its own.
  double _process_slack() const override { return WAVE_STEP_SLACK_SECONDS; }
  static constexpr double WAVE_STEP_SLACK_SECONDS = 0.2;
  void _draw(DrawContext& context) override;

  // The seeds the room uses: layout = year seed AND 0x7FFFFFFF; timing adds the day and strength.
  static int64_t layout_seed_for(int64_t year_seed);
  static int64_t timing_seed_for(int64_t year_seed, int visual_day_index, int wind_strength);
  static std::vector<int> height_pattern_for(int64_t layout_seed, int crown_count);
  static Color accent_color(const Color& source);

  // Where an accent is drawn at a wave step (its crown's shift when the shifted pixel is canopy).
  Point drawn_position(const WindAccent& accent, int wave_step) const;
  // The crown's shift at a wave step: +1 right, -1 left, 0 at rest.
  int region_shift(int region_index, int wave_step) const;

  const std::vector<WindAccent>& get_accents() const { return accents_; }
  int get_accent_count() const { return static_cast<int>(accents_.size()); }
  int get_source_count() const { return static_cast<int>(wind_sources_.size()); }
  int get_active_tree_region_count() const { return active_tree_regions_; }
  int get_tree_region_count() const { return static_cast<int>(tree_regions_.size()); }
  std::string get_canopy_x_range_text() const;
  std::string get_peak_xs_text() const;
  std::string get_anchor_positions_text() const;
  std::string get_height_pattern_text() const;
  std::string get_anchor_y_text() const;
  int get_unique_anchor_y_count() const;
  std::string get_region_height_levels_text() const;
  std::string get_center_heights_text() const;
  int get_wave_step() const { return wave_step_; }
  std::string get_region_states_text() const;
  bool has_center_bonus_accent() const { return center_bonus_added_; }
  int get_center_region_index() const { return center_region_index_; }
  std::string get_center_bonus_position_text() const;
  double get_phase_interval() const { return phase_interval_; }
  int get_wind_strength() const { return wind_strength_; }

 private:
  struct Candidate {
    Point position;
    Color color;
    double score = 0;
    int level = 0;
    int requested_level = 0;
  };

  void _choose_accents();
  void _add_accent(const Candidate& c, int region_position, bool bonus);
  bool _find_best_safe(int region_position, int requested_level, Candidate& out);
  std::vector<Candidate> _candidates(int region_position, int level, int requested_level);
  double _score(int x, int y, int peak_x, int target_row) const;
  bool _is_wave_safe(const Point& p, int region_position) const;
  bool _next_to_taken(const Point& p) const;
  Color _nearest_source_color(int x, int y);
  void _add_center_bonus();
  int _center_score(const TreeRegion& r) const;
  int _requested_level(int region_position) const;
  double _draw_interval();
  void _log_layout() const;

  std::vector<TreeRegion> tree_regions_;
  std::vector<WindSource> wind_sources_;
  CanopySet canopy_;
  std::vector<WindAccent> accents_;
  std::vector<int> accent_region_positions_;  // parallel to accents_
  int canopy_min_x_ = 0;
  int canopy_max_x_ = 0;
  int active_tree_regions_ = 0;
  int center_region_index_ = -1;
  bool center_bonus_added_ = false;
  Point center_bonus_position_{-1, -1};
  int wind_strength_ = WIND_NONE;
  int wind_direction_ = DIRECTION_LEFT_TO_RIGHT;
  int wave_step_ = 0;
  double phase_timer_ = 0.0;
  double phase_interval_ = 1.0;
  Rng timing_rng_;
  int64_t current_layout_seed_ = 0;
  std::vector<int> height_pattern_;
  bool debug_draw_tree_analysis_ = false;
  std::vector<int> nearest_source_cache_;  // per pixel: index of the nearest source, -2 unknown
};

}  // namespace sv::trees
