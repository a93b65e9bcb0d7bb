#include "commands/close.hpp"

#include <thread>
#include <utility>

namespace varn {

bool on_close_requested(const platform::AppHandlePtr& app, std::string_view label, ProcessFlags& flags,
                        platform::Clock& clock) {
  if (label != "main" || ProcessFlags::is_set(flags.FORCE_QUIT)) return false;
  // Flag first, then the event, then the watchdog: an acknowledgement can never be
  // overwritten by the set it acknowledges.
  ProcessFlags::set(flags.CLOSE_PENDING);
  (void)app->emit("close-requested", "null");
  // std::thread throws when it cannot start; uncaught, that stops the process, which is
  // the intended outcome (a close must never be left without its watchdog).
  std::thread(close_watchdog, app, std::ref(flags), std::ref(clock)).detach();
  return true;
}

void close_watchdog(platform::AppHandlePtr app, ProcessFlags& flags, platform::Clock& clock) {
  clock.sleep_for(kCloseWatchdogDelay);
  if (ProcessFlags::is_set(flags.CLOSE_PENDING)) {
    ProcessFlags::set(flags.FORCE_QUIT);
    app->request_exit(0);
  }
}

bool on_exit_requested(bool is_restart, const ProcessFlags& flags) {
  if (is_restart) return false;
  return !ProcessFlags::is_set(flags.FORCE_QUIT);
}

void ack_close_request(ProcessFlags& flags) { ProcessFlags::clear(flags.CLOSE_PENDING); }

void force_quit(platform::AppHandle& app, ProcessFlags& flags) {
  ProcessFlags::set(flags.FORCE_QUIT);
  app.request_exit(0);
}

}  // namespace varn
