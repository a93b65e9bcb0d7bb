#pragma once
// The geometry of the window "main" as its settings file keeps it:
// {"main":{"width":…,"height":…,"x":…,"y":…,"maximized":…,"visible":…,"fullscreen":…}}.
#include <optional>
#include <string>
#include <string_view>

namespace varn::settings {

struct WindowState {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool has_position = false;
  bool maximized = false;
  bool visible = true;
  bool fullscreen = false;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// None for a text that holds no usable state (not JSON, no "main", a size under 100).
std::optional<WindowState> parse_window_state(std::string_view text);
std::string window_state_text(const WindowState& state);

// The saved state, none when there is none or it cannot be used.
std::optional<WindowState> load_window_state();
// The error is the store's text.
std::optional<std::string> save_window_state(const WindowState& state);

}  // namespace varn::settings
