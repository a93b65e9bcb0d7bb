/*
 * Finds the application data folder, creates folders for their owner only, replaces files whole
 * and clears leftovers, using POSIX calls. write_file_atomic names its temporary file ".{name}."
 * plus six characters, and remove_stale_temporaries recognises that shape when given ".{name}." as
 * a prefix, so the two must change together. The two clean-up functions report no failure.
 */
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
  // For /a/b/c where only /a exists this collects /a/b/c, then /a/b; the loop below runs backwards
  // so that parents are made first.
  for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return make_error(os_error_message(ENOTDIR));
      break;
    }
    missing.push_back(p);
    // The root is its own parent, so without this the walk would never end.
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may have made the folder since the walk.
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
  // The data must reach the disk before the rename, or a system crash could leave the final name
  // on an incomplete file.
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    // errno is saved first, since unlink may overwrite it; fail is not used here because it would
    // close the descriptor a second time.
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

namespace {

// `name` is `prefix` followed by the six letters or digits of a temporary file's name.
bool is_temporary_of(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

}  // namespace

void remove_stale_temporaries(const fs::path& dir, const std::vector<std::string>& prefixes) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().native();
    bool stale = false;
    for (const std::string& prefix : prefixes) stale = stale || is_temporary_of(name, prefix);
    std::error_code kind_ec;
    // symlink_status does not follow links, so a link with a matching name is left alone.
    if (stale && it->symlink_status(kind_ec).type() == fs::file_type::regular) ::unlink(it->path().c_str());
  }
}

void tighten_private_dir(const fs::path& dir) {
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  // The owner's own bits stay as they are: 0755 becomes 0700, 0550 becomes 0500.
  if ((st.st_mode & 077) != 0) ::chmod(dir.c_str(), st.st_mode & 0700);
}

}  // namespace varn
