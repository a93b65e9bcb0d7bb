#pragma once
// Sleeping, behind an interface so that the close watchdog and the OAuth listener's
// pauses run with a fake in tests. Implementations must outlive every thread that uses
// them (the watchdogs and listeners are detached).
#include <chrono>
#include <thread>

namespace varn::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void sleep_for(std::chrono::milliseconds duration) = 0;
};

class SystemClock final : public Clock {
 public:
  void sleep_for(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

// The process's one real clock; lives until the process ends.
inline Clock& system_clock() {
  static SystemClock clock;
  return clock;
}

}  // namespace varn::platform
