/*
 * Detects starts that never finished by leaving a marker file at each start and deleting it on
 * success. A marker still there at the next start raises a counter kept in a second file; at two,
 * the web view's data folder is deleted and the counter removed. check_previous_startup has to run
 * before the web view opens that folder, and mark_startup_success once the start has succeeded.
 * State passes from one run to the next only through these two files.
 */
#include "commands/startup_guard.hpp"

#include <chrono>
#include <cstdint>
#include <sstream>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

#include "commands/settings_files.hpp"
#include "commands/unicode_text.hpp"
#include "core/files.hpp"
#include "core/log.hpp"
#include "core/read_file.hpp"

namespace varn {

namespace {

namespace fs = std::filesystem;

// Decimal digits with one optional leading "+", surrounding white space trimmed, at most
// 4294967295; anything else is unreadable.
std::optional<std::uint32_t> parse_count(std::string_view text) {
  text = trim_unicode_space(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so n never exceeds 42949672959 and the 64-bit sum cannot overflow;
    // "4294967296" is refused at its last digit.
    if (n > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

// A missing or unreadable count gives 1, this failure alone; a stored "1" gives 2. The new count
// is returned even when it could not be written.
std::uint32_t next_failure_count() {
  auto path = failure_count_path();
  if (!path) return 1;
  std::uint32_t n = 1;
  if (auto text = read_utf8_file(*path)) {
    // Wrapping 32-bit addition: a count at its maximum starts again from 0.
    if (auto stored = parse_count(*text)) n = *stored + 1u;
  }
  (void)write_file_atomic(*path, std::to_string(n));
  return n;
}

void clear_web_view_data(std::ostream& log, RemoveTree remove) {
  auto appdata = appdata_dir();
  if (appdata) {
    const fs::path candidates[] = {*appdata / "com.morvi.varn" / "EBWebView", *appdata / "varn" / "EBWebView",
                                   *appdata / "Varn" / "EBWebView"};
    const fs::path* chosen = &candidates[0];
    for (const fs::path& candidate : candidates) {
      if (path_exists(candidate)) {
        chosen = &candidate;
        break;
      }
    }
    // When no candidate exists, chosen still points at the first one, so existence is tested again
    // before deleting.
    if (path_exists(*chosen)) {
      if (auto removed = remove(*chosen)) {
        log << "[varn] Cleared WebView2 data at " << chosen->string() << '\n';
      } else {
        log << "[varn] Failed to clear WebView2 data at " << chosen->string() << ": " << removed.error() << '\n';
      }
    }
  }
  // Runs whether or not the deletion worked, so counting starts over before the next attempt.
  clear_failure_count();
}

std::uint64_t unix_seconds_now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

}  // namespace

Result<fs::path> startup_pending_path() { return app_file_path(".startup_pending"); }
Result<fs::path> failure_count_path() { return app_file_path(".failure_count"); }

Result<void> remove_tree(const fs::path& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (ec) return make_error(os_error_message(ec.value()));
  return {};
}

void check_previous_startup(std::ostream& log, RemoveTree remove) {
  auto pending = startup_pending_path();
  if (!pending) return;
  if (path_exists(*pending)) {
    const std::uint32_t n = next_failure_count();
    log << "[varn] Previous startup incomplete (consecutive failures: " << n << ")\n";
    if (n >= 2) {
      log << "[varn] Clearing WebView2 cache after " << n << " consecutive failures\n";
      clear_web_view_data(log, remove);
    }
  }
  // The new marker is written only after the old one was looked for; the other way round every
  // start would look unfinished.
  if (!create_private_dirs(pending->parent_path())) return;
  (void)write_file_atomic(*pending, std::to_string(unix_seconds_now()));
}

void check_previous_startup() {
  std::ostringstream lines;
  check_previous_startup(lines);
  log_text(lines.str());
}

void mark_startup_success() {
  if (auto pending = startup_pending_path()) {
    std::error_code ec;
    fs::remove(*pending, ec);
  }
  clear_failure_count();
}

void clear_failure_count() {
  if (auto path = failure_count_path()) {
    std::error_code ec;
    fs::remove(*path, ec);
  }
}

}  // namespace varn
