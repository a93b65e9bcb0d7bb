#include "library/config_file.hpp"

#include <cerrno>
#include <unistd.h>
#include <string>

#include "core/files.hpp"
#include "core/read_file.hpp"
#include "records/app_config_read.hpp"
#include "records/serialize.hpp"

namespace varn {

namespace fs = std::filesystem;

Result<fs::path> config_path() {
  auto appdata = appdata_dir();
  if (!appdata) return std::move(appdata).take_error();
  return *appdata / "varn" / "config.json";
}

Result<std::optional<AppConfig>> load_config() {
  auto path = config_path();
  if (!path) return std::move(path).take_error();
  if (!path_exists(*path)) return std::optional<AppConfig>();
  // The failing file is named so that a user can mend or remove it.
  const std::string where = " (file: " + path_text(*path) + ")";
  auto text = read_utf8_file(*path);
  if (!text) return make_error("Failed to read config: " + text.error() + where);
  auto config = parse_app_config(*text);
  if (!config) return make_error("Failed to parse config: " + config.error() + where);
  return std::optional<AppConfig>(std::move(*config));
}

Result<AppConfig> load_stored_config() {
  auto stored = load_config();
  if (!stored) return std::move(stored).take_error();
  if (!*stored) return make_error(std::string(kNoConfiguration));
  return std::move(**stored);
}

Result<void> save_config(const AppConfig& config) {
  auto path = config_path();
  if (!path) return std::move(path).take_error();
  if (auto made = create_private_dirs(path->parent_path()); !made) {
    return make_error("Failed to create config dir: " + made.error());
  }
  if (auto written = write_file_atomic(*path, app_config_pretty(config)); !written) {
    return make_error("Failed to write config: " + written.error());
  }
  return {};
}

Result<void> delete_config() {
  auto path = config_path();
  if (!path) return std::move(path).take_error();
  if (!path_exists(*path)) return {};
  if (::unlink(path->c_str()) != 0) return make_error("Failed to delete config: " + os_error_message(errno));
  return {};
}

}  // namespace varn
