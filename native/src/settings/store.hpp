#pragma once
// The four settings files, one store for all: where each lives, reading it (a missing file
// is no failure), writing it (atomically, 0600, its folder created 0700) and its failure
// texts. config.json, update_prefs.json and local_storage.json live in $APPDATA/varn, the
// window state in the shell's own folder $APPDATA/com.morvi.varn. What a file holds is
// its reader's business; the store deals in text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace varn::settings {

enum class File { Config, UpdatePrefs, LocalStorage, WindowState };

// $APPDATA/{folder}/{name}; "APPDATA environment variable not found" without a usable APPDATA.
Result<std::filesystem::path> path_of(File file);

// The file's text; none when there is no file.
Result<std::optional<std::string>> read_text(File file);

// Reads the file and hands its text to `parse` (text -> Result<T>); none when there is no
// file. Failures read "Failed to read {what}: …" or "Failed to parse {what}: …".
template <class T, class Parse>
Result<std::optional<T>> load(File file, Parse parse);

// Replaces the file whole.
Result<void> write_text(File file, std::string_view bytes);

// A missing file is no failure.
Result<void> remove(File file);

// The failure text of a parse, in the file's own words.
Error parse_failure(File file, const std::string& error);

template <class T, class Parse>
Result<std::optional<T>> load(File file, Parse parse) {
  auto text = read_text(file);
  if (!text) return std::move(text).take_error();
  if (!*text) return std::optional<T>();
  Result<T> parsed = parse(std::string_view(**text));
  if (!parsed) return parse_failure(file, parsed.error());
  return std::optional<T>(std::move(*parsed));
}

}  // namespace varn::settings
