// The room's state in one plain struct: the models, the save service and the clock, the
// developer overrides, the day view and the marks of what changed. The director builds it at
// start-up; care actions (src/game/care) and feature modules (room_module.h) work on it.
#pragma once

#include <utility>

#include "engine/resources/resource_loader.h"

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/i18n/translation_server.h"
#include "game/calendar/year_state_schedule.h"
#include "game/plant/plant_state.h"
#include "game/plant/plant_topiary_controller.h"
#include "game/room/day_view.h"
#include "game/room/developer_overrides.h"
#include "game/plant/statistics_record.h"
#include "game/window/window_dust_state.h"

namespace sv {

class EngineServices;
class SaveService;
class Theme;

// Plays a plant's death once; saved with the plant ("death_animation_day_index", ...).
struct DeathAnimationRecord {
  int day_index = -1;
  int lifecycle_id = -1;
  std::string date_key;
  bool completed = false;
  // Not saved: the death renderer is playing it now.
  bool playing = false;

  bool operator==(const DeathAnimationRecord&) const = default;

  static DeathAnimationRecord from_plant_section(const VariantDict& plant);
  void write_to_plant_section(VariantDict& plant) const;
};

// What a change affects; one flush at the end of the frame acts on each mark once.
struct RoomChanges {
  bool save = false;        // write every model to the file; a cloud copy goes with it
  bool menu = false;        // hand the menu a new snapshot
  bool plant_view = false;  // redraw the plant
  bool dust_view = false;   // hand the dust renderer its level

  bool any() const { return save || menu || plant_view || dust_view; }
};

struct RoomContext {
  RoomContext(SaveService& save_service, const Clock& room_clock, ResourceLoader loader, DeveloperOverrides& developer)
      : save(save_service), clock(room_clock), resources(std::move(loader)), overrides(developer) {}

  SaveService& save;
  const Clock& clock;
  // The game's resource folder: every picture a module loads comes through it.
  ResourceLoader resources;
  // The interface texts of the four languages; the language choice sets its locale.
  TranslationServer translations;
  // The interface's look and its font strikes, built once per room (the director does it before
  // the modules bind): every control a module makes takes this one.
  const std::shared_ptr<const Theme>& theme() const { return ui_theme; }
  std::shared_ptr<const Theme> ui_theme;
  DeveloperOverrides& overrides;

  // ---- models ----
  PlantState plant;
  WindowDustState window_dust;
  StatisticsRecord stats;
  YearStateSchedule schedule;
  int64_t year_schedule_seed = 0;
  // Read from the file at start-up; no save writes the models before that.
  int64_t game_start_unix_time = 0;
  int64_t year_seed = 0;
  bool game_values_read = false;
  // Rebuilt each time the dust is brought up to a date; read when a day is settled.
  LightBlockedByDate light_blocked_by_date;
  DeathAnimationRecord death_animation;
  // The text key of the last care result ("CARE_WATERED", ...), "" for none.
  std::string care_status_key;
  // With "CARE_SETTLED_DAY": the first date on which care is taken again.
  std::string care_resume_date;
  // Set from the moment the menu is asked to open until it has closed (the platform bridge
  // holds back gameplayStart meanwhile).
  bool gameplay_stopped_by_menu = false;
  // Whether a topiary shape's picture exists (the director asks the resource loader).
  PlantTopiaryController::AssetExists topiary_asset_exists;
  // Started with --headless: no window and nobody watching, so notices meant for the player
  // are not drawn (they still exist in the interface, where tests can read them).
  bool headless_run = false;

  // ---- what the room shows ----
  DayView view;

  RoomChanges changes;

  // ---- kept by update_day_view ----
  LocalDateTime view_clock_reading;
  bool view_clock_read = false;
};

// The room's interface theme (themes/sillvane_ui_theme.json in the resource folder) over the run's
// built-in theme, whose font strikes it shares; the built-in look, with a warning, when the file
// does not load.
std::shared_ptr<const Theme> load_room_theme(EngineServices& services);

// Brings ctx.view up to the clock, the schedule, the models and the developer overrides. The
// date part (date info, schedule regeneration) is recomputed only when the local date or minute
// has changed, or when `force` is set; the rest is cheap and recomputed on every call.
void update_day_view(RoomContext& ctx, bool force = false);

// Generates the year schedule again when the seed of the real year has changed.
void regenerate_year_schedule_if_needed(RoomContext& ctx);

// The light-blocked map's flag for a date, else whether the dust blocks growth now.
bool is_light_blocked_for_date(const RoomContext& ctx, const std::string& date_key);

// Writes every model to the file and saves it. Refused (false) on a developer fresh start and
// before start-up has read the game values.
bool save_room_state(RoomContext& ctx);

}  // namespace sv
