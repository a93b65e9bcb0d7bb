#include "core/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace varn {

std::string os_error_message(int code) {
  char buf[256];
  // The GNU strerror_r may return a static text instead of filling buf.
  const char* text = strerror_r(code, buf, sizeof buf);
  return std::string(text) + " (os error " + std::to_string(code) + ")";
}

std::string path_text(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

namespace {

// Reads `fd` to its end into `buffer`, which only grows, so a caller that keeps it reads
// file after file without allocating or clearing; the text is the buffer's first bytes.
// When `regular_only`, only a regular file of at most `max_bytes`.
Result<std::string_view> read_fd(int fd, bool regular_only, std::size_t max_bytes, std::string& buffer) {
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  std::size_t hint = 0;
  const bool stated = ::fstat(fd, &st) == 0;
  if (regular_only) {
    if (!stated) return make_error(os_error_message(errno));
    // A folder keeps the text its read would give.
    if (S_ISDIR(st.st_mode)) return make_error(os_error_message(EISDIR));
    if (!S_ISREG(st.st_mode)) return make_error("not a regular file");
  }
  auto too_large = [max_bytes] { return make_error("file is larger than " + std::to_string(max_bytes) + " bytes"); };
  if (stated && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return too_large();
    hint = static_cast<std::size_t>(st.st_size);
  }
  // One spare page so that the end of the file is seen without growing the buffer.
  if (buffer.size() < hint + 4096) buffer.resize(hint + 4096);
  std::size_t used = 0;
  for (;;) {
    // A file that grows while it is read still stops at the cap.
    if (used > max_bytes) return too_large();
    if (used == buffer.size()) buffer.resize(std::min(buffer.size() * 2, max_bytes + 1));
    const std::size_t room = std::min(buffer.size(), max_bytes + 1) - used;
    ssize_t got = ::read(fd, buffer.data() + used, room);
    if (got < 0) {
      if (errno == EINTR) continue;
      return make_error(os_error_message(errno));
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  const std::string_view text(buffer.data(), used);
  if (!is_valid_utf8(text)) return make_error("stream did not contain valid UTF-8");
  return text;
}

Result<std::string_view> read_whole(const std::filesystem::path& path, bool regular_only, std::size_t max_bytes,
                                    std::string& buffer) {
  try {
    const int flags = O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) return make_error(os_error_message(errno));
    return read_fd(fd, regular_only, max_bytes, buffer);
  } catch (const std::bad_alloc&) {
    return make_error("out of memory");
  } catch (const std::length_error&) {
    return make_error("out of memory");
  }
}

Result<std::string> read_whole(const std::filesystem::path& path, bool regular_only, std::size_t max_bytes) {
  std::string buffer;
  auto text = read_whole(path, regular_only, max_bytes, buffer);
  if (!text) return std::move(text).take_error();
  buffer.resize(text->size());
  return buffer;
}

}  // namespace

Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  return read_whole(path, false, std::numeric_limits<std::size_t>::max() - 1);
}

Result<std::string> read_regular_utf8_file(const std::filesystem::path& path, std::size_t max_bytes) {
  return read_whole(path, true, max_bytes);
}

Result<std::string_view> read_regular_utf8_file(const std::filesystem::path& path, std::size_t max_bytes,
                                                std::string& buffer) {
  return read_whole(path, true, max_bytes, buffer);
}

}  // namespace varn
