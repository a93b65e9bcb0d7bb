#pragma once
// The data export: what the native side stores about the user, and writing the export
// files the web interface composes.
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/dialogs.hpp"

namespace varn {

// The configuration of config.json (null when none) and the update and close
// preferences, as compact JSON.
Result<std::string> export_local_data();

// Writes `content` atomically to `path`, which must be a path the native save dialog
// returned during this run; creates no folder.
Result<void> write_export_file(const platform::SaveDialogRegistry& dialogs, const std::string& path,
                               std::string_view content);

}  // namespace varn
