/*
 * Gives each test its own APPDATA folder and replaces the outside parts of the program with ones a
 * test can steer. AppDataTest points the environment variable at a new temporary folder before the
 * test and puts the old value back afterwards. FakeWatches supplies the factory a cache uses to
 * start its watcher and keeps what it was given, so a test can call the callback itself.
 * RecordingSink collects the events that come out at the other end.
 */
#pragma once
// Shared by the run library and run cache tests: a temporary APPDATA, a history folder
// with small run files, a fake folder watcher and an event recorder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cache/watcher.hpp"
#include "core/events.hpp"
#include "records/summary.hpp"

namespace varn::testing {

namespace fs = std::filesystem;

// Creates missing parent folders and replaces an existing file. Binary mode keeps the bytes as
// given, also where a test writes broken UTF-8.
inline void write_text(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened reads as an empty string, not as a failure.
inline std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A run file of one player; `extra` adds top-level members, e.g. R"("win":true)".
inline std::string run_json(std::string_view character = "CHARACTER.IRONCLAD", std::string_view extra = "") {
  // The object is left open here so that `extra` can follow after a comma; the closing brace comes
  // last. `extra` must hold bare members, without braces of its own.
  std::string text = R"({"players":[{"character":")" + std::string(character) +
                     R"(","id":1,"relics":[{"id":"RELIC.BURNING_BLOOD"}]}])";
  if (!extra.empty()) text += "," + std::string(extra);
  return text + "}";
}

// A fresh folder used as APPDATA for the test's lifetime.
class AppDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "varn-test-XXXXXX").native();
    // mkdtemp creates the folder and writes its name over the X's in place, so it needs a writable
    // buffer.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    // The old value has to be copied before setenv replaces it. An unset variable leaves saved_
    // empty, which makes TearDown unset it again.
    if (const char* old = std::getenv("APPDATA")) saved_ = old;
    ::setenv("APPDATA", root_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("APPDATA", saved_->c_str(), 1);
    } else {
      ::unsetenv("APPDATA");
    }
    std::error_code ec;
    // Gives the owner full rights on the root again, in case a test took them away, since removal
    // needs them. The error code keeps both calls from throwing.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  const fs::path& root() const { return root_; }
  fs::path steam_dir() const { return root_ / "SlayTheSpire2" / "steam"; }
  fs::path history(std::string_view steam_id, std::string_view profile) const {
    return steam_dir() / steam_id / profile / "saves" / "history";
  }
  fs::path config_file() const { return root_ / "varn" / "config.json"; }

 private:
  fs::path root_;
  std::optional<std::string> saved_;
};

// May be used from several threads: the mutex guards the list both when adding and when reading.
class RecordingSink final : public EventSink {
 public:
  Result<void> emit(std::string_view name, std::string_view payload) override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(name, payload);
    return {};
  }
  // Returns a copy made under the lock, so the caller can walk it while more events arrive.
  std::vector<std::pair<std::string, std::string>> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> events_;
};

// Records the watches a cache starts, so tests can feed reports to the callback.
struct FakeWatches {
  // Shared by `made` and the handle the cache owns, so a test can still look at a watch after the
  // cache has dropped it.
  struct Watch {
    WatchCallback callback;
    std::vector<fs::path> dirs;
    bool alive = true;
    std::function<void()> on_stop;
  };
  std::vector<std::shared_ptr<Watch>> made;
  // Read each time the factory is called; when set, no watcher is made and nothing is added to
  // `made`.
  std::optional<std::string> create_error;
  // Copied into the handle when it is created, so it must be set before that to make watch() fail.
  std::optional<std::string> watch_error;

  WatcherFactory factory() {
    // Captures a pointer to this object, which must therefore outlive the factory and whatever
    // holds it.
    return [this](WatchCallback callback) -> Result<std::unique_ptr<FolderWatcher>> {
      if (create_error) return make_error(*create_error);
      auto watch = std::make_shared<Watch>();
      watch->callback = std::move(callback);
      made.push_back(watch);
      return std::unique_ptr<FolderWatcher>(new Handle(watch, watch_error));
    };
  }

 private:
  struct Handle final : FolderWatcher {
    Handle(std::shared_ptr<Watch> w, std::optional<std::string> e) : state(std::move(w)), error(std::move(e)) {}
    ~Handle() override {
      // The flag drops before on_stop runs, so that hook already sees the watch as ended.
      state->alive = false;
      if (state->on_stop) state->on_stop();
    }
    Result<void> watch(const fs::path& dir) override {
      if (error) return make_error(*error);
      state->dirs.push_back(dir);
      return {};
    }
    std::shared_ptr<Watch> state;
    std::optional<std::string> error;
  };
};

}  // namespace varn::testing
