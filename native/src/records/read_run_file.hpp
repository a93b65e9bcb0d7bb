#pragma once
// Reading one .run file into its RunFile record.
#include <filesystem>
#include <string_view>

#include "core/result.hpp"
#include "records/run_file.hpp"

namespace varn {

// Only a regular file (links followed) up to kMaxRunFileBytes is read: a FIFO or device
// under a run's name never blocks or floods the caller.
// Errors: "Failed to read {path}: {reason}" when the file cannot be read, is not a regular
// file, is too large, is not UTF-8 or does not fit in memory; "Failed to parse {path}: {message} at line L column C" for
// malformed JSON or a record that breaks the reading rules.
Result<RunFile> read_run_file(const std::filesystem::path& path);

// The text of a run file (valid UTF-8) as a RunFile; the error is the reading message
// with its position suffix.
Result<RunFile> parse_run_file(std::string_view text);

}  // namespace varn
