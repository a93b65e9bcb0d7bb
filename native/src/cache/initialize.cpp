/*
 * Settles which run history the program reads, stores that choice and fills the cache from it.
 * Every function returns the error of the first step that fails, so the cache is filled only after
 * the choice is stored. Start-up tries the stored configuration first and falls back to detection,
 * and a reset deletes the stored one and then takes the same path. The user's own choices are
 * checked before they are saved, so a rejected one leaves the stored configuration as it was.
 */
#include "cache/initialize.hpp"

#include <string>

#include "library/config_file.hpp"
#include "library/history.hpp"

namespace varn {

namespace {

// Decides alone only when there is exactly one Steam id with exactly one profile. One id with two
// profiles returns InitChooseProfile, with nothing saved or cached.
Result<InitStatus> detect(RunCache& cache, const std::shared_ptr<EventSink>& app) {
  auto steam_ids = list_steam_ids();
  if (!steam_ids) return std::move(steam_ids).take_error();
  if (steam_ids->empty()) return InitStatus{InitNoSteamIds{}};
  if (steam_ids->size() > 1) return InitStatus{InitChooseSteamId{std::move(*steam_ids)}};
  std::string steam_id = std::move(steam_ids->front());
  auto profiles = list_profiles(steam_id);
  if (!profiles) return std::move(profiles).take_error();
  // An id without profiles gets the same answer as no id at all.
  if (profiles->empty()) return InitStatus{InitNoSteamIds{}};
  if (profiles->size() > 1) return InitStatus{InitChooseProfile{std::move(steam_id), std::move(*profiles)}};
  AppConfig config{std::move(steam_id), std::move(profiles->front()), std::nullopt};
  if (auto saved = save_config(config); !saved) return std::move(saved).take_error();
  // Must come before config is moved into the answer.
  [[maybe_unused]] auto filled = cache.populate(config, app);
  return InitStatus{InitReady{std::move(config)}};
}

}  // namespace

Result<InitStatus> initialize(RunCache& cache, const std::shared_ptr<EventSink>& app) {
  auto stored = load_config();
  if (!stored) return std::move(stored).take_error();
  // The Result is already known to be good here; the inner check asks whether a configuration was
  // stored. A folder that does not resolve leads to detection, not to an error.
  if (*stored && resolve_history_dir(**stored)) {
    [[maybe_unused]] auto filled = cache.populate(**stored, app);
    return InitStatus{InitReady{std::move(**stored)}};
  }
  // No configuration, or its folder is gone: detect afresh (the file stays until a
  // detected configuration replaces it).
  return detect(cache, app);
}

Result<InitStatus> reset_to_auto_detect(RunCache& cache, const std::shared_ptr<EventSink>& app) {
  if (auto deleted = delete_config(); !deleted) return std::move(deleted).take_error();
  return initialize(cache, app);
}

Result<AppConfig> save_user_config(std::string_view steam_id, std::string_view profile, RunCache& cache,
                                   const std::shared_ptr<EventSink>& app) {
  AppConfig config{std::string(steam_id), std::string(profile), std::nullopt};
  if (auto dir = resolve_history_dir(config); !dir) return std::move(dir).take_error();
  if (auto saved = save_config(config); !saved) return std::move(saved).take_error();
  [[maybe_unused]] auto filled = cache.populate(config, app);
  return config;
}

Result<AppConfig> save_custom_path(std::string_view path, RunCache& cache, const std::shared_ptr<EventSink>& app) {
  if (auto ok = check_custom_path(path); !ok) return std::move(ok).take_error();
  if (auto count = validate_history_folder(path); !count) return std::move(count).take_error();
  // A custom path leaves id and profile empty, while the other configurations leave the path
  // unset.
  AppConfig config{"", "", std::string(path)};
  if (auto saved = save_config(config); !saved) return std::move(saved).take_error();
  [[maybe_unused]] auto filled = cache.populate(config, app);
  return config;
}

}  // namespace varn
