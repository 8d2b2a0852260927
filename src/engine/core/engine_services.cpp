/*
 * Fills the empty fields of an AppConfig with defaults and creates the data folder, keeping what
 * the caller set.
 */
#include "engine/core/engine_services.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/system_info.h"

namespace sv {

AppConfig resolve_app_folders(AppConfig config) {
  // Filled first, because the default data folder is derived from the title too.
  if (config.title.empty()) config.title = config.name;
  if (config.data_dir.empty()) config.data_dir = default_user_data_dir(config.name, config.title);
  std::error_code ec;
  if (!config.data_dir.empty()) std::filesystem::create_directories(config.data_dir, ec);
  // A failure is only logged; the path stays in the config.
  if (ec) log_warning(format("EngineServices: cannot create %s: %s", config.data_dir.c_str(), ec.message().c_str()));
  if (config.resource_dir.empty()) config.resource_dir = find_folder_holding("assets");
  if (config.resource_dir.empty()) config.resource_dir = working_directory();
  return config;
}

}  // namespace sv
