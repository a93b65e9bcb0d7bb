#include "core/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "core/read_file.hpp"

namespace varn {

namespace fs = std::filesystem;

Result<fs::path> appdata_dir() {
  const char* value = std::getenv("APPDATA");
  if (value == nullptr || !is_valid_utf8(value)) {
    return make_error("APPDATA environment variable not found");
  }
  return fs::path(value);
}

bool path_exists(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

Result<void> create_private_dirs(const fs::path& dir) {
  // Walk up to the first existing ancestor, then create downwards.
  std::vector<fs::path> missing;
  for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return make_error(os_error_message(ENOTDIR));
      break;
    }
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return make_error(os_error_message(errno));
  }
  return {};
}

Result<void> write_file_atomic(const fs::path& path, std::string_view bytes) {
  std::string tmpl = (path.parent_path() / ("." + path.filename().native() + ".XXXXXX")).native();
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);  // created 0600
  if (fd < 0) return make_error(os_error_message(errno));
  auto fail = [&](int code) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    return make_error(os_error_message(code));
  };
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(tmpl.c_str());
    return make_error(os_error_message(code));
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(tmpl.c_str());
    return make_error(os_error_message(code));
  }
  return {};
}

}  // namespace varn
