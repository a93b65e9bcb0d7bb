#pragma once
// Closing the window "main", quitting and the exit-request rule. The shell calls these
// from its window-event hook, its run-event callback and the two commands.
#include <chrono>
#include <string_view>

#include "commands/flags.hpp"
#include "platform/app_handle.hpp"
#include "platform/clock.hpp"

namespace varn {

inline constexpr std::chrono::milliseconds kCloseWatchdogDelay{3000};

// A close request of the window `label`. Returns true when the shell must cancel the
// close: for "main" while FORCE_QUIT is clear. Then CLOSE_PENDING is set,
// "close-requested" (payload null) is emitted and one detached watchdog is started.
bool on_close_requested(const platform::AppHandlePtr& app, std::string_view label,
                        ProcessFlags& flags = process_flags(),
                        platform::Clock& clock = platform::system_clock());

// Body of one watchdog thread: after the delay, an unacknowledged close quits with 0.
void close_watchdog(platform::AppHandlePtr app, ProcessFlags& flags, platform::Clock& clock);

// The run-event callback's rule for an exit request: true when the shell must cancel it.
// Everything is cancelled while FORCE_QUIT is clear, except a restart.
bool on_exit_requested(bool is_restart, const ProcessFlags& flags = process_flags());

// Command bodies.
void ack_close_request(ProcessFlags& flags);
void force_quit(platform::AppHandle& app, ProcessFlags& flags);

}  // namespace varn
