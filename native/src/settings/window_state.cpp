/*
 * Converts the window's geometry between WindowState and its JSON text, and moves that text
 * through the settings store. Loading is lenient: a failed read, a missing file and an unusable
 * text all give none, and the shell then opens at its configured size. Saving reports the store's
 * error.
 */
#include "settings/window_state.hpp"

#include <cstdint>
#include <variant>

#include "json/parse.hpp"
#include "settings/store.hpp"

namespace varn::settings {
namespace {

// Shared by the parser and the writer; if they used different keys, a saved state would not be
// found again.
constexpr const char* kLabel = "main";

// Takes integers strictly between -1000000 and 1000000, which fit an int. A missing key, another
// JSON type or a value beyond the limit that is tested gives the fallback: an unsigned 1280
// passes, 1000000 does not.
int member_int(const json::Value& obj, const char* key, int fallback) {
  const json::Value* v = obj.find(key);
  if (!v) return fallback;
  if (auto* u = std::get_if<std::uint64_t>(&v->v)) return *u < 1000000 ? static_cast<int>(*u) : fallback;
  if (auto* i = std::get_if<std::int64_t>(&v->v)) return *i > -1000000 ? static_cast<int>(*i) : fallback;
  return fallback;
}

bool member_bool(const json::Value& obj, const char* key, bool fallback) {
  const json::Value* v = obj.find(key);
  // Numbers and texts do not count as booleans: 1 or "true" gives the fallback.
  return v && v->is_bool() ? std::get<bool>(v->v) : fallback;
}

const char* bool_text(bool b) { return b ? "true" : "false"; }

}  // namespace

std::optional<WindowState> parse_window_state(std::string_view text) {
  Result<json::Value> root = json::parse_value(text);
  const json::Value* m = root.ok() ? root->find(kLabel) : nullptr;
  if (!m || !m->is_object()) return std::nullopt;
  WindowState s;
  // The fallback 0 lets a missing or unusable size fail the check below.
  s.width = member_int(*m, "width", 0);
  s.height = member_int(*m, "height", 0);
  // A size too small to use is a damaged file, not a choice.
  if (s.width < 100 || s.height < 100) return std::nullopt;
  // Half a position is no position. has_position also tells a window saved at 0, 0 from one
  // without a place.
  if (m->find("x") && m->find("y")) {
    s.x = member_int(*m, "x", 0);
    s.y = member_int(*m, "y", 0);
    s.has_position = true;
  }
  s.maximized = member_bool(*m, "maximized", false);
  s.fullscreen = member_bool(*m, "fullscreen", false);
  s.visible = member_bool(*m, "visible", true);
  return s;
}

// Needs no escaping, since the values are integers and booleans and the label is a plain word.
std::string window_state_text(const WindowState& s) {
  return std::string("{\"") + kLabel + "\":{\"width\":" + std::to_string(s.width) +
         ",\"height\":" + std::to_string(s.height) + ",\"x\":" + std::to_string(s.x) + ",\"y\":" + std::to_string(s.y) +
         ",\"maximized\":" + bool_text(s.maximized) + ",\"visible\":" + bool_text(s.visible) +
         ",\"fullscreen\":" + bool_text(s.fullscreen) + "}}";
}

std::optional<WindowState> load_window_state() {
  auto text = read_text(File::WindowState);
  if (!text || !*text) return std::nullopt;
  return parse_window_state(**text);
}

// Reversed from Result: an empty optional means success, a filled one holds the error.
std::optional<std::string> save_window_state(const WindowState& state) {
  if (auto written = write_text(File::WindowState, window_state_text(state)); !written) return written.error();
  return std::nullopt;
}

}  // namespace varn::settings
