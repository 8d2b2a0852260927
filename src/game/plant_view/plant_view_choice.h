// Which of the five plant views is on screen, decided from the plant model alone: the sprout, the
// adult picture, a topiary shape, the crumbling death animation or the empty pot; whether a
// death animation starts (and with which seed), and what the falling leaves do. The caller
// applies the choice to the scene nodes.
#pragma once

#include <cstdint>
#include <string>

#include "game/room/room_context.h"

namespace sv {

class PlantState;

enum class PlantView { EMPTY_POT, SPROUT, ADULT, TOPIARY, CRUMBLE };

enum class LeafFallMode {
  STOP_AND_CLEAR,  // no shedding, leaves in the air vanish
  STOP,            // no new leaves, those in the air finish their fall
  SHED,            // shed from the shown plant's leaf sources at leaf_level
};

// What the crumble starts from.
enum class CrumbleSource { NONE, ADULT, SPROUT, TOPIARY };

struct PlantViewInputs {
  int day_index = 0;
  // Today's date key (the effective one).
  std::string date_key;
  int64_t year_seed = 0;
  DeathAnimationRecord death_record;
  bool death_animation_playing = false;
  // The midnight catch-up or a resume has just found this plant dead while the game runs.
  bool death_found_now = false;
};

struct PlantViewChoice {
  PlantView view = PlantView::EMPTY_POT;
  // Drop a crumble that is playing (no finish event).
  bool cancel_death_animation = false;
  bool start_death_animation = false;
  int64_t death_seed = 0;
  CrumbleSource crumble_source = CrumbleSource::NONE;
  // "ADULT", "TOPIARY" or the plant's phase: the snapshot's visual type.
  std::string crumble_visual_type;
  // The record after this choice; save it when changed.
  DeathAnimationRecord death_record;
  bool death_record_changed = false;

  // Drawing inputs of the chosen view (and of the crumble's snapshot).
  int growth_stage = 0;
  int dry_days = 0;
  int tint_level = 0;
  int adult_stage = 0;  // 1-15: flower_%02d of the adult view or of the crumble
  std::string topiary_id;

  LeafFallMode leaf_fall = LeafFallMode::STOP_AND_CLEAR;
  int leaf_level = 0;
};

class PlantViewChooser {
 public:
  static constexpr int64_t DEATH_SEED_MULTIPLIER = 65537;

  // (year seed AND 2^31 - 1) + (day index + 1) x 65537, in 64 bits: it does not fit 32.
  static int64_t death_seed(int64_t year_seed, int day_index);
  // The death was already played to its end today for this plant.
  static bool should_skip_death_animation(const PlantState& state, const PlantViewInputs& in);
  // A crumble playing now belongs to the live plant's own death today and must play out.
  static bool is_own_crumble_playing(const PlantState& state, const PlantViewInputs& in);
  // Leaves may fall from a living adult or topiary plant.
  static bool can_use_leaf_fall(const PlantState& state);

  static PlantViewChoice choose(const PlantState& state, const PlantViewInputs& in);
  // The record once the crumble has ended.
  static DeathAnimationRecord finished_record(const DeathAnimationRecord& record, int day_index);
};

}  // namespace sv
