#pragma once
// A watch on one folder (no recursion) that reports changes on a thread of its own.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace varn {

// Rescan: changes were lost (the event queue overflowed, or the watched folder was
// removed, moved or replaced and is watched afresh); the only path is the watched folder,
// which must be listed anew, and `note` says why.
enum class WatchKind { Create, Modify, Remove, Other, Rescan };

// Either an error (with its display text) or a change of one kind to the paths given.
// A rename arrives as two modifications: one with the old path, one with the new.
struct WatchReport {
  std::optional<std::string> error;
  WatchKind kind = WatchKind::Other;
  std::vector<std::filesystem::path> paths;
  std::string note;
};

using WatchCallback = std::function<void(const WatchReport&)>;

class FolderWatcher {
 public:
  // Dropping the watcher stops the watch and waits for a running callback to finish;
  // never drop it from inside its own callback.
  virtual ~FolderWatcher() = default;
  virtual Result<void> watch(const std::filesystem::path& dir) = 0;
};

// Creates a watcher whose reports go to `callback`, one after another on its own thread.
using WatcherFactory = std::function<Result<std::unique_ptr<FolderWatcher>>(WatchCallback callback)>;

// The Linux backend (inotify). The error is the bare system reason.
Result<std::unique_ptr<FolderWatcher>> make_inotify_watcher(WatchCallback callback);

}  // namespace varn
