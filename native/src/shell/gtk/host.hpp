#pragma once
// The GTK layer's view of the platform-free layers: the application context, the
// command dispatcher, the close/exit rules and the tray logic. No GTK type crosses here.
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "manifest/app_context.hpp"
#include "platform/app_handle.hpp"
#include "platform/tray.hpp"

namespace varn::gtk {

void host_startup_guard();
void host_create_state();
// Builds the application context; runs on the context thread.
bool host_build_context();
const manifest::AppContext& host_context();
void host_ensure_private_dir(const std::string& dir);

// The application handle the command layer holds (implemented in handle.cpp).
platform::AppHandlePtr host_app();

// Window-event hook for a close request of `label`: true cancels the close.
bool host_window_close_requested(std::string_view label);
// Run-event hook for an exit request: true lets it proceed.
bool host_exit_allowed(bool is_restart);
void host_shutdown();

// Whether a call from a page of `origin` may go on (own commands need the app origin,
// "plugin:" commands a grant); the error is the refusal text.
Result<void> host_check_call(std::string_view origin, std::string_view name);
Result<void> host_check_opener_url(std::string_view url);
// Own commands, one at a time on the command thread: JSON answer or error text.
Result<std::string> host_dispatch(const std::string& name, const std::string& args_json);
void host_record_save_path(const std::string& path);

void host_tray_menu(std::string_view id);
void host_tray_icon(const platform::TrayIconEvent& event);

}  // namespace varn::gtk
