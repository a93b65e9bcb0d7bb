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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varn {

std::string os_error_message(int code) {
  char buf[256];
  // The GNU strerror_r may return a static text instead of filling buf.
  const char* text = strerror_r(code, buf, sizeof buf);
  return std::string(text) + " (os error " + std::to_string(code) + ")";
}

namespace {

// Length of the valid sequence starting at s[i] (a non-ASCII lead byte), or 0 when invalid.
// For an invalid one, *bad_len is the length of its maximal invalid subpart.
std::size_t utf8_sequence(const unsigned char* s, std::size_t n, std::size_t i, std::size_t* bad_len) {
  unsigned char c = s[i];
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    *bad_len = 1;
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= n) {
      *bad_len = k;
      return 0;
    }
    unsigned char b = s[i + k];
    unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    if (b < l || b > h) {
      *bad_len = k;
      return 0;
    }
  }
  return need + 1;
}

// Index of the first non-ASCII byte at or after i.
inline std::size_t skip_ascii(const unsigned char* s, std::size_t n, std::size_t i) {
#if defined(__SSE2__)
  while (i + 16 <= n) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    int mask = _mm_movemask_epi8(v);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
#endif
  while (i < n && s[i] < 0x80) ++i;
  return i;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
  for (;;) {
    i = skip_ascii(s, n, i);
    if (i >= n) return true;
    std::size_t bad = 0;
    std::size_t len = utf8_sequence(s, n, i, &bad);
    if (len == 0) return false;
    i += len;
  }
}

std::string lossy_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
  std::string out;
  out.reserve(n);
  while (i < n) {
    std::size_t j = skip_ascii(s, n, i);
    out.append(bytes.substr(i, j - i));
    i = j;
    if (i >= n) break;
    std::size_t bad = 0;
    std::size_t len = utf8_sequence(s, n, i, &bad);
    if (len != 0) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      i += bad;
    }
  }
  return out;
}

std::string path_text(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

namespace {

// Reads `fd` to its end; when `regular_only`, only a regular file of at most `max_bytes`.
Result<std::string> read_fd(int fd, bool regular_only, std::size_t max_bytes) {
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
  const std::string too_large = "file is larger than " + std::to_string(max_bytes) + " bytes";
  if (stated && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return make_error(too_large);
    hint = static_cast<std::size_t>(st.st_size);
  }
  // One spare page so that the end of the file is seen without growing the buffer.
  std::string text(hint + 4096, '\0');
  std::size_t used = 0;
  for (;;) {
    // A file that grows while it is read still stops at the cap.
    if (used > max_bytes) return make_error(too_large);
    if (used == text.size()) text.resize(std::min(text.size() * 2, max_bytes + 1));
    ssize_t got = ::read(fd, text.data() + used, text.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      return make_error(os_error_message(errno));
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  text.resize(used);
  if (!is_valid_utf8(text)) return make_error("stream did not contain valid UTF-8");
  return text;
}

Result<std::string> read_whole(const std::filesystem::path& path, bool regular_only, std::size_t max_bytes) {
  try {
    const int flags = O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) return make_error(os_error_message(errno));
    return read_fd(fd, regular_only, max_bytes);
  } catch (const std::bad_alloc&) {
    return make_error("out of memory");
  } catch (const std::length_error&) {
    return make_error("out of memory");
  }
}

}  // namespace

Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  return read_whole(path, false, std::numeric_limits<std::size_t>::max() - 1);
}

Result<std::string> read_regular_utf8_file(const std::filesystem::path& path, std::size_t max_bytes) {
  return read_whole(path, true, max_bytes);
}

}  // namespace varn
