/*
 * Gathers the stored configuration and preferences into one JSON text, and writes export content
 * to a path picked in a save dialog.
 */
#include "commands/export.hpp"

#include <utility>

#include "commands/settings_files.hpp"
#include "core/files.hpp"
#include "library/config_file.hpp"
#include "records/serialize.hpp"

namespace varn {

Result<std::string> export_local_data() {
  auto config = load_config();
  // Either load failing fails the whole export; a partial one is never answered.
  if (!config) return std::move(config).take_error();
  auto prefs = load_update_prefs();
  if (!prefs) return std::move(prefs).take_error();
  return to_json(LocalDataExport{std::move(*config), std::move(*prefs)});
}

Result<void> write_export_file(const platform::SaveDialogRegistry& dialogs, const std::string& path,
                               std::string_view content) {
  // The web interface could otherwise overwrite any file the user can write.
  if (!dialogs.was_chosen(path)) {
    // Returned before any write is attempted, so a refused path leaves the disk untouched.
    return make_error("Failed to write export file: path was not chosen in a save dialog");
  }
  if (auto written = write_file_atomic(path, content); !written) {
    return make_error("Failed to write export file: " + written.error());
  }
  return {};
}

}  // namespace varn
