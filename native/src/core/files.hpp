#pragma once
// File-system helpers shared by the settings files and the run library.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace varn {

// $APPDATA, read afresh on every call; unset or not valid UTF-8 fails with
// "APPDATA environment variable not found".
Result<std::filesystem::path> appdata_dir();

// A path exists when its attributes can be read, symbolic links followed.
bool path_exists(const std::filesystem::path& path);

// Creates `dir` with every missing parent. On Linux the folders it creates are 0700:
// the application folders hold the cloud session's tokens. The error is the bare
// os_error_message.
Result<void> create_private_dirs(const std::filesystem::path& dir);

// Replaces `path` whole: a temporary file in the same folder (0600 on Linux), flushed,
// then renamed over the old one, so a cut-short write never leaves a partial file.
// The error is the bare os_error_message.
Result<void> write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// Removes the regular files of `dir` named one of `prefixes` followed by six letters or
// digits: what a write through a temporary file (mkstemp's "XXXXXX") leaves when the
// process is killed midway. Such copies may hold the cloud session's tokens.
void remove_stale_temporaries(const std::filesystem::path& dir, const std::vector<std::string>& prefixes);

// An existing real folder whose rights reach beyond its owner is narrowed to 0700.
void tighten_private_dir(const std::filesystem::path& dir);

}  // namespace varn
