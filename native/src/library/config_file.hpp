#pragma once
// config.json: the user's choice of history folder, in $APPDATA/varn.
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/result.hpp"
#include "records/summary.hpp"

namespace varn {

inline constexpr std::string_view kNoConfiguration =
    "No configuration found. Please run initialization first.";

Result<std::filesystem::path> config_path();

// None when no file is stored.
Result<std::optional<AppConfig>> load_config();

// The stored configuration; none stored fails with kNoConfiguration.
Result<AppConfig> load_stored_config();

// Writes the pretty form atomically, creating the folder (0700) as needed.
Result<void> save_config(const AppConfig& config);

// A missing file is no failure.
Result<void> delete_config();

}  // namespace varn
