/*
 * Keeps two small JSON files in the application's data folder, the update preferences and a backup
 * of the web interface's local storage, and answers the commands that read and change them. Both
 * files share load_file and save_file, which differ per file only in a FileTexts record.
 * Preference setters go through update_prefs, which loads the record, changes one member and saves
 * it, while local storage is replaced as a whole. A separate function tightens folder access and
 * clears leftover temporary files.
 */
#include "commands/settings_files.hpp"

#include <tuple>
#include <utility>
#include <vector>

#include "core/files.hpp"
#include "core/read_file.hpp"
#include "json/writer.hpp"
#include "records/answer_fields.hpp"
#include "records/record_reader.hpp"

namespace varn {

namespace {

// The texts of one settings file's failures, e.g. "Failed to read update prefs: ".
struct FileTexts {
  // The file's name inside the application folder; the other members are put in front of an
  // underlying error, so each ends in a colon and a space.
  std::string_view name;
  std::string_view read;
  std::string_view parse;
  std::string_view create_dir;
  std::string_view write;
};

constexpr FileTexts kUpdatePrefs{"update_prefs.json", "Failed to read update prefs: ",
                                 "Failed to parse update prefs: ", "Failed to create prefs dir: ",
                                 "Failed to write update prefs: "};
constexpr FileTexts kLocalStorage{"local_storage.json", "Failed to read backup: ", "Failed to parse backup: ",
                                  "Failed to create dir: ", "Failed to write backup: "};

Error prefixed(std::string_view prefix, const std::string& err) { return make_error(std::string(prefix) + err); }

// A missing file reads as the default record.
template <class T>
Result<T> load_file(const FileTexts& texts) {
  auto path = app_file_path(texts.name);
  if (!path) return std::move(path).take_error();
  // Tested before reading, so a first start without the file gives defaults and not a read error.
  if (!path_exists(*path)) return T{};
  auto text = read_utf8_file(*path);
  if (!text) return prefixed(texts.read, text.error());
  auto parsed = parse_document<T>(*text);
  // A file that exists but does not parse is an error; it is not replaced by defaults.
  if (!parsed) return prefixed(texts.parse, parsed.error());
  return parsed;
}

Result<void> save_file(const FileTexts& texts, const std::string& bytes) {
  auto path = app_file_path(texts.name);
  if (!path) return std::move(path).take_error();
  // The folder may not exist yet on a first save, and the write below needs it.
  if (auto dir = create_private_dirs(path->parent_path()); !dir) return prefixed(texts.create_dir, dir.error());
  if (auto written = write_file_atomic(*path, bytes); !written) return prefixed(texts.write, written.error());
  return {};
}

// Members of a pretty object, one a line; `members` are (key, value) text pairs.
template <class Members>
std::string pretty_object(const Members& members) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : members) {
    // The separator goes before each member, so no comma trails. One pair k, v gives an opening
    // brace, a line with two spaces and "k": "v", then a closing brace on its own line.
    out += first ? "\n  " : ",\n  ";
    first = false;
    json::write_string(out, key);
    out += ": ";
    json::write_string(out, value);
  }
  // With no members `first` is still true and the result is just {}.
  out += first ? "}" : "\n}";
  return out;
}

// Unset and empty stay distinct: no value gives null, an empty text gives a quoted empty string.
std::string optional_text_json(const std::optional<std::string>& text) {
  std::string out;
  if (text) {
    json::write_string(out, *text);
  } else {
    json::write_null(out);
  }
  return out;
}

// Load, change, save: the member a setter does not touch is written back as loaded.
template <class Change>
Result<std::string> update_prefs(Change change) {
  auto prefs = load_update_prefs();
  // Stopping here keeps a file that could not be read or parsed from being overwritten with
  // defaults.
  if (!prefs) return std::move(prefs).take_error();
  change(*prefs);
  if (auto saved = save_update_prefs(*prefs); !saved) return std::move(saved).take_error();
  return std::string("null");
}

}  // namespace

// Only builds the path: "update_prefs.json" becomes varn/update_prefs.json under the data folder.
// Nothing is created or checked.
Result<std::filesystem::path> app_file_path(std::string_view name) {
  auto appdata = appdata_dir();
  if (!appdata) return std::move(appdata).take_error();
  return *appdata / "varn" / name;
}

std::string update_prefs_pretty(const UpdatePrefs& prefs) {
  // Views into `prefs`, valid because the text is built before this function returns.
  std::vector<std::pair<std::string_view, std::string_view>> members;
  // An unset member is left out of the file, not written as null.
  if (prefs.dismissed_version) members.emplace_back("dismissed_version", *prefs.dismissed_version);
  if (prefs.close_behavior) members.emplace_back("close_behavior", *prefs.close_behavior);
  return pretty_object(members);
}

std::string local_storage_pretty(const LocalStorage& data) { return pretty_object(data); }

Result<UpdatePrefs> parse_update_prefs(std::string_view text) { return parse_document<UpdatePrefs>(text); }

Result<LocalStorage> parse_local_storage(std::string_view text) { return parse_document<LocalStorage>(text); }

Result<UpdatePrefs> load_update_prefs() { return load_file<UpdatePrefs>(kUpdatePrefs); }

Result<void> save_update_prefs(const UpdatePrefs& prefs) {
  return save_file(kUpdatePrefs, update_prefs_pretty(prefs));
}

Result<LocalStorage> read_local_storage_backup() { return load_file<LocalStorage>(kLocalStorage); }

Result<void> write_local_storage_backup(const LocalStorage& data) {
  return save_file(kLocalStorage, local_storage_pretty(data));
}

Result<std::string> get_close_behavior() {
  auto prefs = load_update_prefs();
  if (!prefs) return std::move(prefs).take_error();
  return optional_text_json(prefs->close_behavior);
}

Result<std::string> set_close_behavior(std::optional<std::string> behavior) {
  // Capturing by reference is enough, since update_prefs calls the change once before it returns;
  // that single call also makes the move sound.
  return update_prefs([&](UpdatePrefs& p) { p.close_behavior = std::move(behavior); });
}

Result<std::string> get_dismissed_version() {
  auto prefs = load_update_prefs();
  if (!prefs) return std::move(prefs).take_error();
  return optional_text_json(prefs->dismissed_version);
}

Result<std::string> set_dismissed_version(std::string version) {
  return update_prefs([&](UpdatePrefs& p) { p.dismissed_version = std::move(version); });
}

Result<std::string> clear_dismissed_version() {
  // After the reset the key disappears from the file at the save that follows, while
  // close_behavior is kept.
  return update_prefs([](UpdatePrefs& p) { p.dismissed_version.reset(); });
}

Result<std::string> load_local_storage() {
  auto data = read_local_storage_backup();
  if (!data) return std::move(data).take_error();
  std::string out = "{";
  for (const auto& [key, value] : *data) {
    // Anything beyond the opening brace means a member has been written, so a comma is due. The
    // answer is compact, unlike the indented file.
    if (out.size() > 1) out.push_back(',');
    json::write_string(out, key);
    out.push_back(':');
    json::write_string(out, value);
  }
  out.push_back('}');
  return out;
}

// Keys missing from `data` are gone afterwards, as nothing is merged with the earlier file.
Result<std::string> save_local_storage(const LocalStorage& data) {
  if (auto written = write_local_storage_backup(data); !written) return std::move(written).take_error();
  return std::string("null");
}

// Reports nothing: without a data folder it simply returns, and the results of the steps below are
// not looked at.
void tidy_app_folders() {
  auto appdata = appdata_dir();
  if (!appdata) return;
  const std::filesystem::path own = *appdata / "varn";
  const std::filesystem::path shell = *appdata / "com.morvi.varn";
  tighten_private_dir(own);
  tighten_private_dir(shell);
  // write_file_atomic's ".{name}.XXXXXX"; GLib's "{name}.XXXXXX" for the window state.
  std::vector<std::string> prefixes;
  for (const char* name :
       {"config.json", "update_prefs.json", "local_storage.json", ".startup_pending", ".failure_count"}) {
    // "config.json" becomes the prefix ".config.json.", which fits the temporaries but not the
    // file itself; a name that starts with a dot gets a second one, as in "..startup_pending.".
    prefixes.push_back("." + std::string(name) + ".");
  }
  remove_stale_temporaries(own, prefixes);
  // The file's own name begins with a dot, so the two-dot prefix is the write_file_atomic form and
  // the one-dot prefix the GLib form.
  remove_stale_temporaries(shell, {"..window-state.json.", ".window-state.json."});
}

}  // namespace varn
