/*
 * Stores, loads and deletes the app configuration through the settings store, with parsing and
 * formatting left to the records code.
 */
#include "library/config_file.hpp"

#include <string>

#include "records/app_config_read.hpp"
#include "records/serialize.hpp"
#include "settings/store.hpp"

namespace varn {

Result<std::filesystem::path> config_path() { return settings::path_of(settings::File::Config); }

Result<std::optional<AppConfig>> load_config() {
  return settings::load<AppConfig>(settings::File::Config, parse_app_config);
}

Result<AppConfig> load_stored_config() {
  auto stored = load_config();
  if (!stored) return std::move(stored).take_error();
  // Loading has three outcomes: a failure is passed on above, an empty optional means nothing is
  // stored and becomes an error here, otherwise the configuration is moved out.
  if (!*stored) return make_error(std::string(kNoConfiguration));
  return std::move(**stored);
}

Result<void> save_config(const AppConfig& config) {
  return settings::write_text(settings::File::Config, app_config_pretty(config));
}

Result<void> delete_config() { return settings::remove(settings::File::Config); }

}  // namespace varn
