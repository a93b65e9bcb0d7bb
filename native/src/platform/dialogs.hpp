#pragma once
// Paths returned by the native save dialog during this run of the application.
// write_export_file writes only to one of these; the shell records every path its save
// dialog answers. Thread-safe; platform-free, so it lives here whole.
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace varn::platform {

class SaveDialogRegistry {
 public:
  // Called by the shell with the exact path text the dialog answered to the web interface.
  void remember(std::string path) {
    std::lock_guard lock(mutex_);
    paths_.insert(std::move(path));
  }
  // Byte-for-byte comparison with the remembered texts.
  bool was_chosen(std::string_view path) const {
    std::lock_guard lock(mutex_);
    return paths_.find(path) != paths_.end();
  }

 private:
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> paths_;
};

}  // namespace varn::platform
