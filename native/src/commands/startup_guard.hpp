#pragma once
// The start-up guard: counts starts that never reported success and, when the two starts
// before this one both stayed unfinished, deletes the web view's data folder before the
// web view exists. It never stops or delays the start: every error is swallowed.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "core/result.hpp"

namespace varn {

Result<std::filesystem::path> startup_pending_path();  // $APPDATA/varn/.startup_pending
Result<std::filesystem::path> failure_count_path();    // $APPDATA/varn/.failure_count

// Deletes a folder with everything in it; the error is the system's text.
using RemoveTree = Result<void> (*)(const std::filesystem::path& dir);
Result<void> remove_tree(const std::filesystem::path& dir);

// Runs first at process start, before any window or thread exists; its diagnostic lines
// go to the logger.
void check_previous_startup();
// The same with the lines going to `log` and the deletion replaceable (tests).
void check_previous_startup(std::ostream& log, RemoveTree remove = remove_tree);

// The command body: the start succeeded; both markers go.
void mark_startup_success();

// Removes .failure_count; every failure is ignored.
void clear_failure_count();

}  // namespace varn
