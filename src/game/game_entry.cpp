// The game's node types and its first scene: the start-up splash that loads the room `Sillvane`
// in the background, or with --no-splash the room itself.
#include "game/game_entry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/system_info.h"
#include "engine/render/canvas_item.h"
#include "engine/resources/node_factory.h"
#include "engine/resources/scene_loader.h"
#include "engine/ui/ui_types.h"
#include "game/language/language_selection.h"
#include "game/localization/ui_text_lookup.h"
#include "game/persistence/config_file.h"
#include "game/persistence/save_service.h"
#include "game/plant_view/leaf_fall_controller.h"
#include "game/plant_view/plant_death_controller.h"
#include "game/plant_view/plant_sprout_controller.h"
#include "game/plant_view/plant_topiary_display.h"
#include "game/menu/main_menu_controller.h"
#include "game/director/room_director.h"
#include "game/visitors/cat_controller.h"
#include "game/lighting/pixel_lighting_layer.h"
#include "game/lighting/time_of_day_controller.h"
#include "game/trees/tree_wind_controller.h"
#include "game/splash/startup_splash.h"
#include "game/window_view/window_dust_controller.h"

namespace sv {

namespace {
constexpr const char* kRoomScenePath = "ui/sillvane.json";
}

// Works without a room, using its own save reader, selection and catalogues, which end with the
// call. A save that fails to load, or a setting that is not a string, leaves `stored` empty;
// read_choice turns that into "auto", so the operating system's language decides.
std::string already_open_text(const AppConfig& app) {
  ConfigFile save;
  std::string stored;
  if (save.load(SaveService::default_save_path(app.data_dir)) == CONFIG_OK) {
    const Variant language = save.get_value("settings", "language");
    if (language.is_string()) stored = language.as_string();
  }
  // Only locale_for is called on this selection, and it applies nothing, so the apply callback can
  // be a no-op. The bridge source answers "", which makes "auto" pass on to the operating system's
  // language.
  LanguageSelection selection([](const std::string&) {}, [] { return std::string(); }, [] { return os_locale_language(); });
  TranslationServer translations;
  load_ui_catalogues(translations, app.resource_dir);
  translations.set_locale(selection.locale_for(LanguageSelection::read_choice(stored)));
  return UiTextLookup(translations).tr_or_fallback("UI_ALREADY_OPEN");
}

void register_game_types() {
  register_ui_types();
  NodeFactory::register_type<RoomDirector>("RoomDirector");
  NodeFactory::register_type<StartupSplash>("StartupSplash");
  NodeFactory::register_type<WindowDustController>("WindowDustController");
  NodeFactory::register_type<PlantSproutController>("PlantSproutController");
  NodeFactory::register_type<PlantTopiaryDisplay>("PlantTopiaryDisplay");
  NodeFactory::register_type<PlantDeathController>("PlantDeathController");
  NodeFactory::register_type<LeafFallController>("LeafFallController");
  NodeFactory::register_type<CatController>("CatController");
  NodeFactory::register_type<lighting::TimeOfDayController>("TimeOfDayController");
  NodeFactory::register_type<lighting::PixelLightingLayer>("PixelLightingLayer");
  NodeFactory::register_type<trees::TreeWindController>("TreeWindController");
  NodeFactory::register_type<MainMenuController>("MainMenuController");
}

// The first source that answers wins: the environment variable, the installed folder, a folder
// holding assets, then the source tree. game_window_icon appends /assets/ to the result, so it
// must name the parent folder. It stays empty when no source fits.
AppConfig game_app_config(const std::string& data_dir) {
  AppConfig config;
  config.name = "sillvane";
  config.title = "Sillvane";
  config.data_dir = data_dir;
  // An installed game finds its data in <prefix>/share/sillvane beside its bin/; an unpacked one
  // assets/ beside (or above) its binary; a binary still in its build tree falls back to the
  // sources it was built from (an installed copy never reads them, so a broken install shows).
  if (const char* env = std::getenv("SILLVANE_RESOURCE_DIR"); env != nullptr && *env != '\0') {
    // Taken as given, with no check that the folder exists, and the searches below are skipped. A
    // variable set to nothing counts as unset.
    config.resource_dir = env;
  } else {
    config.resource_dir = find_installed_data_folder(config.name, "assets");
    if (config.resource_dir.empty()) config.resource_dir = find_folder_holding("assets");
    std::error_code ec;
    // The error code overload keeps a failed lookup of the source folder from throwing;
    // is_directory then answers false and resource_dir stays empty.
    if (config.resource_dir.empty() && path_is_inside(executable_path(), SILLVANE_BUILD_DIR) &&
        std::filesystem::is_directory(SILLVANE_SOURCE_DIR, ec))
      config.resource_dir = SILLVANE_SOURCE_DIR;
  }
  return config;
}

std::string game_window_icon(const std::string& resource_dir) {
  return resource_dir + "/assets/icons/hicolor/64x64/apps/sillvane.png";
}

// Serves both routes to the room: called directly by create_main_scene, or through the callback
// given to the splash. A root of another type only gets a warning and goes on without the headless
// setting and the flags. A refused flag is logged and the remaining ones are still tried.
static void configure_room(Node& room, const GameOptions& options) {
  auto* director = dynamic_cast<RoomDirector*>(&room);
  if (!director) {
    log_warning(format("%s has no RoomDirector at its root", kRoomScenePath));
    return;
  }
  director->set_headless_run(options.headless);
  for (const auto& [name, value] : options.developer_flags) {
    if (!director->set_property(name, value)) {
      log_warning(format("Sillvane: unknown developer flag or value: %s", name.c_str()));
    }
  }
}

// A splash that cannot be built is not fatal: control falls through to loading the room directly,
// as with --no-splash. Null comes back only when the room scene itself cannot be built.
std::unique_ptr<Node> create_main_scene(const GameOptions& options, const ResourceLoader& loader) {
  if (!options.no_splash) {
    std::unique_ptr<Node> scene = SceneLoader::instantiate(loader, StartupSplash::SCENE_PATH);
    if (auto* splash = dynamic_cast<StartupSplash*>(scene.get())) {
      // The lambda holds its own copy of the options, because the splash may call it after this
      // function has returned, when the caller's object may be gone.
      splash->set_configure_room([options](Node& room) { configure_room(room, options); });
      return scene;
    }
    log_warning(format("could not build the splash %s; starting in the room", StartupSplash::SCENE_PATH));
  }
  std::unique_ptr<Node> room = SceneLoader::instantiate(loader, kRoomScenePath);
  if (!room) {
    log_error(format("could not build the room scene %s", kRoomScenePath));
    return nullptr;
  }
  configure_room(*room, options);
  return room;
}

}  // namespace sv
