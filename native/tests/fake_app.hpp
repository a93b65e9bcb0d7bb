/*
 * Provides an in-memory window, tray, app handle and clocks whose recorded calls a test can
 * inspect, with switches to make operations fail. `FakeApp` owns its window and tray and hands out
 * plain pointers to them, so those are valid only while the app lives. Its events and exits are
 * guarded by a mutex and signalled through a condition variable, which lets a test wait for work
 * on another thread. The window, the tray and the restart count have no such lock. `GateClock`
 * uses the same pattern to hold sleeping threads until the test releases them.
 */
#pragma once
// Fakes of the shell's interfaces for the command-layer tests: they record what the
// platform-free code asked of the platform.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app_handle.hpp"
#include "platform/clock.hpp"
#include "platform/dialogs.hpp"
#include "platform/tray.hpp"
#include "platform/window.hpp"

namespace varn::testing {

class FakeWindow final : public platform::Window {
 public:
  std::vector<std::string> calls;  // "show", "hide", "unminimize", "focus", in order
  bool fail = false;               // every operation fails (and is still recorded)
  std::string label() const override { return "main"; }
  Result<void> show() override { return record("show"); }
  Result<void> hide() override { return record("hide"); }
  Result<void> unminimize() override { return record("unminimize"); }
  Result<void> set_focus() override { return record("focus"); }

 private:
  // Records first and fails afterwards, so a test can see that later steps were still tried after
  // an earlier one failed.
  Result<void> record(const char* call) {
    calls.emplace_back(call);
    if (fail) return make_error(std::string(call) + " failed");
    return {};
  }
};

class FakeTray final : public platform::Tray {
 public:
  std::vector<platform::MenuItem> menu;
  // While this holds a text, `set_menu` fails with it and leaves `menu` as it was.
  std::optional<std::string> fail_with;
  Result<void> set_menu(const std::vector<platform::MenuItem>& items) override {
    if (fail_with) return make_error(*fail_with);
    menu = items;
    return {};
  }
};

class FakeApp final : public platform::AppHandle {
 public:
  struct Event {
    std::string name;
    std::string payload;
    friend bool operator==(const Event&, const Event&) = default;
  };

  FakeWindow main_window;
  FakeTray main_tray;
  bool has_window = true;
  bool has_tray = true;
  bool emit_fails = false;
  platform::SaveDialogRegistry dialogs;

  // The event is stored and waiters are woken even when `emit_fails` is set, so a failed emit
  // still counts in `wait_for_events`.
  Result<void> emit(std::string_view name, std::string_view payload_json) override {
    std::lock_guard lock(mutex_);
    events_.push_back({std::string(name), std::string(payload_json)});
    changed_.notify_all();
    if (emit_fails) return make_error("emit failed");
    return {};
  }
  void request_exit(int code) override {
    std::lock_guard lock(mutex_);
    exits_.push_back(code);
    changed_.notify_all();
  }
  void request_restart() override { ++restarts; }
  platform::Window* window(std::string_view label) override {
    // The condition groups as `(has_window && label == "main")`; any other label gives null, as
    // does a missing window.
    return has_window && label == "main" ? &main_window : nullptr;
  }
  platform::Tray* tray(std::string_view id) override { return has_tray && id == "main" ? &main_tray : nullptr; }
  platform::SaveDialogRegistry& save_dialogs() override { return dialogs; }

  // Returns a copy made under the lock, so the caller can go through it while other threads keep
  // emitting.
  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<int> exits() const {
    std::lock_guard lock(mutex_);
    return exits_;
  }
  // Waits (bounded, generously) until at least `count` events were emitted.
  bool wait_for_events(std::size_t count) {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so events emitted earlier count too. `count` is the
    // total since the app was made, not the number of new ones; false means that 20 seconds
    // passed.
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return events_.size() >= count; });
  }

  int restarts = 0;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  std::vector<int> exits_;
};

// A clock whose sleeps last until the test opens the gate; records every requested
// duration. Lives as long as the test program, since watchdogs are detached.
class GateClock final : public platform::Clock {
 public:
  // The duration is recorded before the wait, so `wait_for_sleepers` can see a thread that is
  // still blocked here.
  void sleep_for(std::chrono::milliseconds duration) override {
    std::unique_lock lock(mutex_);
    slept_.push_back(duration);
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    // The gate does not close again: later sleeps are recorded and return at once.
    open_ = true;
    changed_.notify_all();
  }
  bool wait_for_sleepers(std::size_t count) {
    std::unique_lock lock(mutex_);
    // Counts sleeps ever begun, including those that have already ended.
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return slept_.size() >= count; });
  }
  std::vector<std::chrono::milliseconds> slept() const {
    std::lock_guard lock(mutex_);
    return slept_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::chrono::milliseconds> slept_;
  bool open_ = false;
};

// Sleeps for no time at all.
class InstantClock final : public platform::Clock {
 public:
  void sleep_for(std::chrono::milliseconds) override {}
};

}  // namespace varn::testing
