// Folder watcher on inotify: one folder, no recursion, reports on a thread of its own.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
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
  return WatchKind::Other;
}

// Queued changes beyond this many bytes (some thousands of events) are read as a flood.
constexpr int kFloodBytes = 128 * 1024;

// While the watched folder is gone, how often its path is tried again.
constexpr int kRearmIntervalMs = 500;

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
    wd_ = ::inotify_add_watch(inotify_fd_, dir.c_str(), kMask | IN_ONLYDIR);
    if (wd_ < 0) return make_error(os_error_message(errno));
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

  void rescan(std::string note) {
    WatchReport report;
    report.kind = WatchKind::Rescan;
    report.paths.push_back(dir_);
    report.note = std::move(note);
    deliver(report);
  }

  // The folder's path is watched again once something is there; a lost watch never
  // leaves the cache silently stale.
  void rearm() {
    wd_ = ::inotify_add_watch(inotify_fd_, dir_.c_str(), kMask | IN_ONLYDIR);
    if (wd_ >= 0) rescan("watching the history folder again");
  }

  // Empties the queue; a loss of the watch among the dropped events is still noted.
  void drain(bool& lost) {
    alignas(struct inotify_event) char scratch[16384];
    for (;;) {
      const ssize_t got = ::read(inotify_fd_, scratch, sizeof scratch);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;  // EAGAIN: the queue is empty
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(scratch + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (wd_ >= 0 && event->wd == wd_ && (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))) {
          if (!(event->mask & IN_IGNORED)) ::inotify_rm_watch(inotify_fd_, wd_);
          wd_ = -1;
          lost = true;
        }
      }
    }
  }

  // Bytes waiting in the queue; 0 when unknown.
  int backlog() const {
    int bytes = 0;
    return ::ioctl(inotify_fd_, FIONREAD, &bytes) == 0 ? bytes : 0;
  }

  void run() {
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
      pollfd fds[2] = {{inotify_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
      const int ready = ::poll(fds, 2, wd_ < 0 ? kRearmIntervalMs : -1);
      if (ready < 0) {
        if (errno == EINTR) continue;
        deliver(WatchReport{os_error_message(errno), WatchKind::Other, {}, {}});
        return;
      }
      if (fds[1].revents != 0) return;
      if (ready == 0) {
        rearm();
        continue;
      }
      bool lost = false;
      if (backlog() >= kFloodBytes) {
        // Thousands of changes at once (a folder copied in): one fresh listing costs far
        // less than re-reading file after file, and keeps the queue from overflowing.
        drain(lost);
        if (!lost) {
          rescan("too many changes at once");
          continue;
        }
      }
      const ssize_t n = lost ? 0 : ::read(inotify_fd_, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        deliver(WatchReport{os_error_message(errno), WatchKind::Other, {}, {}});
        return;
      }
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
          // The fresh listing covers every change queued so far: drop them rather than
          // re-read each file once more.
          drain(lost);
          if (!lost) rescan("event queue overflowed");
          break;
        }
        if (event->wd != wd_ || wd_ < 0) continue;  // left over from a lost watch
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
          // The path may now name another folder, or none: drop the old watch.
          if (!(event->mask & IN_IGNORED)) ::inotify_rm_watch(inotify_fd_, wd_);
          wd_ = -1;
          lost = true;
          continue;
        }
        WatchReport report;
        report.kind = kind_of(event->mask);
        report.paths.push_back(event->len > 0 ? dir_ / event->name : dir_);
        deliver(report);
      }
      if (lost) {
        rearm();
        if (wd_ < 0) rescan("the history folder is gone");
      }
    }
  }

  int inotify_fd_;
  int stop_fd_;
  WatchCallback callback_;
  std::filesystem::path dir_;
  int wd_ = -1;  // -1 while the folder is not watched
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
