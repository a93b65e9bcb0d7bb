#pragma once
// What the tray's menu holds and what its events do; the shell draws the tray.
#include <string>
#include <string_view>
#include <vector>

#include "commands/flags.hpp"
#include "core/result.hpp"
#include "platform/app_handle.hpp"
#include "platform/tray.hpp"

namespace varn {

// The three items "app_label" ("Varn", disabled, with the menu icon), "minimize", "quit".
std::vector<platform::MenuItem> tray_menu(std::string minimize_label, std::string quit_label);

// The menu at start, before the web interface sends its translations.
inline std::vector<platform::MenuItem> initial_tray_menu() { return tray_menu("Minimize", "Quit"); }

// A menu item was chosen: "quit" sets FORCE_QUIT and requests exit 0; "minimize" hides
// the window "main"; "app_label" (enabled only by a tray without left clicks) brings the
// window back as a left click does; anything else does nothing. Failures are ignored.
void on_tray_menu_event(platform::AppHandle& app, std::string_view id,
                        ProcessFlags& flags = process_flags());

// A left click (press or release) shows, unminimizes and focuses "main"; every step is
// taken whatever the previous one gave. Every other event does nothing.
void on_tray_icon_event(platform::AppHandle& app, const platform::TrayIconEvent& event);

// Command body: rebuilds the menu of the tray "main" with the two texts; null answer when
// there is no tray. On failure the old menu stays and the platform's text is the error.
Result<void> set_tray_label(platform::AppHandle& app, std::string minimize_label, std::string quit_label);

}  // namespace varn
