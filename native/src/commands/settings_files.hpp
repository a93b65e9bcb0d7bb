#pragma once
// The native side's small settings files in $APPDATA/varn: update_prefs.json (the
// dismissed update version and the close behaviour) and local_storage.json (the backup
// of the web interface's mirrored local storage), read and written through the settings
// store (settings/store.hpp). Every operation reads or writes afresh; reading never
// creates anything; writing replaces the file whole.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "records/summary.hpp"

namespace varn {

using LocalStorage = std::map<std::string, std::string>;

// $APPDATA/varn/{name}; "APPDATA environment variable not found" without a usable APPDATA.
Result<std::filesystem::path> app_file_path(std::string_view name);

// The files' texts read as records, without the file's failure prefix.
Result<UpdatePrefs> parse_update_prefs(std::string_view text);
Result<LocalStorage> parse_local_storage(std::string_view text);

Result<UpdatePrefs> load_update_prefs();
Result<void> save_update_prefs(const UpdatePrefs& prefs);

Result<LocalStorage> read_local_storage_backup();
Result<void> write_local_storage_backup(const LocalStorage& data);

// The written forms: two-space indent, one member a line, "{}" when empty, no line end
// after the closing brace. Absent preferences are left out, never written as null.
std::string update_prefs_pretty(const UpdatePrefs& prefs);
std::string local_storage_pretty(const LocalStorage& data);

// At start, before anything is written: the application folders ($APPDATA/varn and
// $APPDATA/com.morvi.varn) narrowed to their owner, and the temporary copies of settings
// files left by a killed process removed.
void tidy_app_folders();

// Command bodies, each answering its JSON text.
Result<std::string> get_close_behavior();
Result<std::string> set_close_behavior(std::optional<std::string> behavior);
Result<std::string> get_dismissed_version();
Result<std::string> set_dismissed_version(std::string version);
Result<std::string> clear_dismissed_version();
Result<std::string> load_local_storage();
Result<std::string> save_local_storage(const LocalStorage& data);

}  // namespace varn
