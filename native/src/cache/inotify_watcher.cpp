// Folder watcher on inotify: one folder, no recursion, reports on a thread of its own.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>

#include "cache/watcher.hpp"
#include "core/files.hpp"
#include "core/read_file.hpp"
#include "core/log.hpp"

namespace varn {

namespace {

constexpr std::uint32_t kMask =
    IN_CREATE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

WatchKind kind_of(std::uint32_t mask) {
  if (mask & IN_CREATE) return WatchKind::Create;
  if (mask & (IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF)) return WatchKind::Modify;
  if (mask & (IN_DELETE | IN_DELETE_SELF)) return WatchKind::Remove;
  return WatchKind::Other;  // queue overflow, ignored
}

class InotifyWatcher final : public FolderWatcher {
 public:
  InotifyWatcher(int inotify_fd, int stop_fd, WatchCallback callback)
      : inotify_fd_(inotify_fd), stop_fd_(stop_fd), callback_(std::move(callback)) {}

  ~InotifyWatcher() override {
    if (thread_.joinable()) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = ::write(stop_fd_, &one, sizeof one);
      thread_.join();
    }
    ::close(inotify_fd_);
    ::close(stop_fd_);
  }

  Result<void> watch(const std::filesystem::path& dir) override {
    if (::inotify_add_watch(inotify_fd_, dir.c_str(), kMask | IN_ONLYDIR) < 0) {
      return make_error(os_error_message(errno));
    }
    dir_ = dir;
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
      return make_error(e.what());
    }
    return {};
  }

 private:
  void deliver(const WatchReport& report) {
    // Nothing may escape the watcher's thread.
    try {
      callback_(report);
    } catch (const std::exception& e) {
      log_line(std::string("Watcher error: ") + e.what());
    } catch (...) {
      log_line("Watcher error: unknown failure");
    }
  }

  void run() {
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
      pollfd fds[2] = {{inotify_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        deliver(WatchReport{os_error_message(errno), WatchKind::Other, {}});
        return;
      }
      if (fds[1].revents != 0) return;
      const ssize_t n = ::read(inotify_fd_, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        deliver(WatchReport{os_error_message(errno), WatchKind::Other, {}});
        return;
      }
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        WatchReport report;
        report.kind = kind_of(event->mask);
        report.paths.push_back(event->len > 0 ? dir_ / event->name : dir_);
        deliver(report);
      }
    }
  }

  int inotify_fd_;
  int stop_fd_;
  WatchCallback callback_;
  std::filesystem::path dir_;
  std::thread thread_;
};

}  // namespace

Result<std::unique_ptr<FolderWatcher>> make_inotify_watcher(WatchCallback callback) {
  const int inotify_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_fd < 0) return make_error(os_error_message(errno));
  const int stop_fd = ::eventfd(0, EFD_CLOEXEC);
  if (stop_fd < 0) {
    const int code = errno;
    ::close(inotify_fd);
    return make_error(os_error_message(code));
  }
  return std::unique_ptr<FolderWatcher>(new InotifyWatcher(inotify_fd, stop_fd, std::move(callback)));
}

}  // namespace varn
