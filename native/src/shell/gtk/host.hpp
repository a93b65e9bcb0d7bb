#pragma once
// What the GTK layer needs of the platform-free command layer. No GTK type crosses here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace varn::gtk {

struct AssetAnswer {
  int status = 200;
  std::string mime;
  std::vector<std::uint8_t> bytes;
};

void host_startup_guard();
void host_create_state();
bool host_build_context();
void host_ensure_private_dir(const std::string& dir);

// Window-event hook for a close request of "main": true cancels the close.
bool host_window_close_requested();
// Run-event hook for an exit request: true lets it proceed.
bool host_exit_requested(int code);
void host_shutdown();

// Own commands, one at a time on the command thread: JSON answer or error text.
Result<std::string> host_dispatch(const std::string& name, const std::string& args_json);
// The grant table for "plugin:" names called from the window "main" on the app origin.
bool host_plugin_allowed(std::string_view bridge_name);
void host_record_save_path(const std::string& path);

// Tray: a menu item chosen by id; a left-button press or release on the icon.
void host_tray_menu(std::string_view id);
void host_tray_left_click();

AssetAnswer host_asset(std::string_view request_path);

}  // namespace varn::gtk
