#include "library/history.hpp"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "core/files.hpp"
#include "core/read_file.hpp"
#include "library/config_file.hpp"
#include "records/local_player.hpp"
#include "records/run_order.hpp"

namespace varn {

namespace fs = std::filesystem;

namespace {

Result<fs::path> steam_dir() {
  auto appdata = appdata_dir();
  if (!appdata) return std::move(appdata).take_error();
  return *appdata / "SlayTheSpire2" / "steam";
}

// Names of the real sub-folders of `dir` (links and files left out); entries that cannot
// be read are skipped. A missing folder gives an empty list; only opening it can fail.
Result<std::vector<std::string>> list_real_folders(const fs::path& dir, std::string_view error_prefix) {
  std::vector<std::string> names;
  if (!path_exists(dir)) return names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return make_error(std::string(error_prefix) + os_error_message(ec.value()));
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code entry_ec;
    if (it->symlink_status(entry_ec).type() != fs::file_type::directory || entry_ec) continue;
    names.push_back(lossy_utf8(it->path().filename().native()));
  }
  return names;
}

// What filename().extension() == ".run" means for a file name: a name ".run" alone is a
// hidden file without an extension.
bool is_run_name(std::string_view name) { return name.size() > 4 && name.ends_with(".run"); }

// Calls `visit` with the name of every entry of `dir` with the "run" extension, whatever
// its kind; only opening the folder can fail, an entry that cannot be read ends the walk.
// Plain readdir: the names are all a fill needs, and a path for every entry was most of a
// listing's time.
template <class Visit>
Result<void> for_each_run_entry(const fs::path& dir, std::string_view error_prefix, Visit visit) {
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return make_error(std::string(error_prefix) + os_error_message(errno));
  struct Closer {
    DIR* folder;
    ~Closer() { ::closedir(folder); }
  } closer{folder};
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name(entry->d_name);
    if (is_run_name(name)) visit(name);
  }
  return {};
}

}  // namespace

Result<void> check_folder_name(std::string_view name, std::string_view what) {
  const bool plain = !name.empty() && name != "." && name != ".." &&
                     name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
  if (!plain) return make_error("Invalid " + std::string(what) + ": " + std::string(name));
  return {};
}

Result<void> check_custom_path(std::string_view path) {
  if (path.empty() || (path.front() == '/' && path.find('\0') == std::string_view::npos)) return {};
  std::string shown(path);
  std::string text;
  for (char c : shown) text += c == '\0' ? std::string("\xEF\xBF\xBD") : std::string(1, c);
  return make_error("Invalid history folder path: " + lossy_utf8(text));
}

Result<fs::path> resolve_history_dir(const AppConfig& config) {
  fs::path candidate;
  if (config.custom_history_path) {
    if (auto ok = check_custom_path(*config.custom_history_path); !ok) return std::move(ok).take_error();
    candidate = fs::path(*config.custom_history_path);
  } else {
    auto steam = steam_dir();
    if (!steam) return std::move(steam).take_error();
    if (auto ok = check_folder_name(config.steam_id, "Steam id"); !ok) return std::move(ok).take_error();
    if (auto ok = check_folder_name(config.profile, "profile"); !ok) return std::move(ok).take_error();
    candidate = *steam / config.steam_id / config.profile / "saves" / "history";
  }
  if (!path_exists(candidate)) return make_error("History directory not found: " + path_text(candidate));
  return candidate;
}

Result<void> list_run_names_in(const fs::path& dir, const std::function<void(std::string_view)>& visit) {
  return for_each_run_entry(dir, "Failed to read history dir: ", visit);
}

Result<std::vector<fs::path>> list_run_files(const AppConfig& config) {
  auto dir = resolve_history_dir(config);
  if (!dir) return std::move(dir).take_error();
  std::vector<std::string> names;
  auto listed = list_run_names_in(*dir, [&](std::string_view name) { names.emplace_back(name); });
  if (!listed) return std::move(listed).take_error();
  // Every path is dir / name, so the names' byte order is the paths' order.
  std::sort(names.begin(), names.end());
  // dir / name, spelled out: a separator unless the folder's text ends with one.
  std::string base = dir->native();
  if (!base.empty() && base.back() != '/') base += '/';
  std::vector<fs::path> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) paths.emplace_back(base + name);
  return paths;
}

bool has_run_extension(const fs::path& path) { return is_run_name(path.filename().native()); }

std::optional<std::uint64_t> run_id_from_path(const fs::path& path) {
  const fs::path name = path.filename();
  if (name.empty()) return std::nullopt;
  // Run ids follow the same decimal reading as Steam ids.
  return parse_steam_id(name.stem().native());
}

Result<std::vector<std::string>> list_steam_ids() {
  auto steam = steam_dir();
  if (!steam) return std::move(steam).take_error();
  auto names = list_real_folders(*steam, "Failed to read steam dir: ");
  if (names) sort_names(*names);
  return names;
}

Result<std::vector<std::string>> list_profiles(std::string_view steam_id) {
  auto steam = steam_dir();
  if (!steam) return std::move(steam).take_error();
  if (auto ok = check_folder_name(steam_id, "Steam id"); !ok) return std::move(ok).take_error();
  auto names = list_real_folders(*steam / steam_id, "Failed to read profiles dir: ");
  if (!names) return names;
  std::erase_if(*names, [](const std::string& n) { return !n.starts_with("profile"); });
  sort_names(*names);
  return names;
}

Result<std::uint64_t> validate_history_folder(std::string_view text) {
  const fs::path dir(text);
  if (!path_exists(dir)) return make_error("Directory not found: " + std::string(text));
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return make_error("Path is not a directory: " + std::string(text));
  std::uint64_t count = 0;
  auto listed = for_each_run_entry(dir, "Failed to read directory: ", [&](std::string_view) { ++count; });
  if (!listed) return std::move(listed).take_error();
  if (count == 0) return make_error("No .run files found in: " + std::string(text));
  return count;
}

bool is_portable_at(const std::optional<fs::path>& executable) {
  if (!executable || !executable->has_parent_path()) return false;
  return !path_exists(executable->parent_path() / "uninstall");
}

bool is_portable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return is_portable_at(ec ? std::nullopt : std::optional<fs::path>(std::move(exe)));
}

Result<RunDirectoryInfo> run_directory_info() {
  auto config = load_stored_config();
  if (!config) return std::move(config).take_error();
  auto dir = resolve_history_dir(*config);
  if (!dir) return std::move(dir).take_error();
  auto files = list_run_files(*config);
  if (!files) return std::move(files).take_error();
  // The count is of run files: a folder or a dangling link named like one is none.
  const auto count = std::count_if(files->begin(), files->end(), [](const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
  });
  return RunDirectoryInfo{path_text(*dir), static_cast<std::uint64_t>(count)};
}

}  // namespace varn
