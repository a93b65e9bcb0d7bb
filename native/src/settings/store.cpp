/*
 * Maps each File to a row of one table and does its reading, writing and removal from there. Every
 * operation first asks path_of for the path and passes its error on without a prefix; later
 * failures get the row's own wording in front. The functions keep no state between calls, so each
 * call looks at the disk afresh.
 */
#include "settings/store.hpp"

#include <unistd.h>

#include <cerrno>

#include "core/files.hpp"
#include "core/read_file.hpp"

namespace varn::settings {
namespace {

namespace fs = std::filesystem;

// One file: where it lives and the texts of its failures, e.g. "Failed to read update prefs: ".
struct Entry {
  std::string_view folder;
  std::string_view name;
  std::string_view read;
  std::string_view parse;
  std::string_view create_dir;
  std::string_view write;
  std::string_view remove;
  bool names_path;  // read and parse failures end in " (file: {path})", so a user can mend it
};

// The window state's failures are the shell's to word; its texts are bare.
constexpr Entry kEntries[] = {
    {"varn", "config.json", "Failed to read config: ", "Failed to parse config: ", "Failed to create config dir: ",
     "Failed to write config: ", "Failed to delete config: ", true},
    {"varn", "update_prefs.json", "Failed to read update prefs: ", "Failed to parse update prefs: ",
     "Failed to create prefs dir: ", "Failed to write update prefs: ", "", false},
    {"varn", "local_storage.json", "Failed to read backup: ", "Failed to parse backup: ", "Failed to create dir: ",
     "Failed to write backup: ", "", false},
    {"com.morvi.varn", ".window-state.json", "", "", "", "", "", false},
};

// The enum value is the index, with no bounds check: Config is row 0 and WindowState row 3. The
// rows must stay in the order of File, and a new File needs its row at the same place.
const Entry& entry(File file) { return kEntries[static_cast<int>(file)]; }

// Builds, for instance, "Failed to parse config: bad value (file: /a/varn/config.json)". If the
// path cannot be worked out, the suffix is dropped and the first error still gets through.
Error failure(File file, std::string_view prefix, const std::string& error) {
  std::string text = std::string(prefix) + error;
  if (entry(file).names_path) {
    if (auto path = path_of(file)) text += " (file: " + path_text(*path) + ")";
  }
  return make_error(std::move(text));
}

}  // namespace

// Works out the path and creates nothing; write_text makes the folder.
Result<fs::path> path_of(File file) {
  auto appdata = appdata_dir();
  if (!appdata) return std::move(appdata).take_error();
  return *appdata / entry(file).folder / entry(file).name;
}

Result<std::optional<std::string>> read_text(File file) {
  auto path = path_of(file);
  if (!path) return std::move(path).take_error();
  // Tested before reading, because the read would report a missing file as a failure. The outer
  // Result is a success here and the optional inside is empty, so callers check both layers.
  if (!path_exists(*path)) return std::optional<std::string>();
  auto text = read_utf8_file(*path);
  if (!text) return failure(file, entry(file).read, text.error());
  return std::optional<std::string>(std::move(*text));
}

// Used by the load template, which lives in the header and cannot reach the table itself.
Error parse_failure(File file, const std::string& error) { return failure(file, entry(file).parse, error); }

Result<void> write_text(File file, std::string_view bytes) {
  const Entry& e = entry(file);
  auto path = path_of(file);
  if (!path) return std::move(path).take_error();
  // The folder comes first: on a first start it may not exist, and the file cannot be written
  // without it.
  if (auto made = create_private_dirs(path->parent_path()); !made) {
    return make_error(std::string(e.create_dir) + made.error());
  }
  if (auto written = write_file_atomic(*path, bytes); !written) {
    return make_error(std::string(e.write) + written.error());
  }
  return {};
}

Result<void> remove(File file) {
  auto path = path_of(file);
  if (!path) return std::move(path).take_error();
  // Makes removal repeatable: a second call finds nothing and succeeds.
  if (!path_exists(*path)) return {};
  if (::unlink(path->c_str()) != 0) return make_error(std::string(entry(file).remove) + os_error_message(errno));
  return {};
}

}  // namespace varn::settings
