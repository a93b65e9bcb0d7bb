#pragma once
// Finding the game's history folder, its run files and the Steam ids and profiles on disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "records/summary.hpp"

namespace varn {

// A custom folder is used as given; otherwise
// $APPDATA/SlayTheSpire2/steam/<steam_id>/<profile>/saves/history. Only existence is asked.
Result<std::filesystem::path> resolve_history_dir(const AppConfig& config);

// The entries of the history folder with the "run" extension, whatever their kind, in
// path order.
Result<std::vector<std::filesystem::path>> list_run_files(const AppConfig& config);

// The names of a folder's run files, each given to `visit` as it is listed, in no order (a
// fill reads the first runs while the folder is still being listed); fails with
// "Failed to read history dir: {reason}".
Result<void> list_run_names_in(const std::filesystem::path& dir, const std::function<void(std::string_view)>& visit);

bool has_run_extension(const std::filesystem::path& path);

// The file name's stem as an unsigned decimal (optional "+", leading zeros allowed).
// The id 0 is returned as 0: callers skip it.
std::optional<std::uint64_t> run_id_from_path(const std::filesystem::path& path);

// Real folders (no links) under $APPDATA/SlayTheSpire2/steam, in byte order.
Result<std::vector<std::string>> list_steam_ids();

// Real folders under the Steam id's folder whose name begins with "profile", in byte order.
Result<std::vector<std::string>> list_profiles(std::string_view steam_id);

// Checks a folder the user picked; the result is its number of run files (at least 1).
Result<std::uint64_t> validate_history_folder(std::string_view path);

// A copy runs portable unless a file "uninstall" lies beside the executable (the install
// step writes it).
bool is_portable();
bool is_portable_at(const std::optional<std::filesystem::path>& executable);

// The stored configuration's history folder and its number of run files.
Result<RunDirectoryInfo> run_directory_info();

// A Steam id or profile joined into a path must be one plain folder name.
Result<void> check_folder_name(std::string_view name, std::string_view what);

// A picked history folder must be an absolute path without NUL (the system would see only
// the part before it); the empty text passes and is then simply not found. Fails with
// "Invalid history folder path: {path}" (a NUL shown as U+FFFD).
Result<void> check_custom_path(std::string_view path);

}  // namespace varn
