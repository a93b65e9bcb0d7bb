// Glue between the GTK layer and the platform-free layers.
#include "shell/gtk/host.hpp"

#include <sys/stat.h>

#include <glib.h>

#include <memory>

#include "cache/run_cache.hpp"
#include "commands/close.hpp"
#include "commands/settings_files.hpp"
#include "commands/startup_guard.hpp"
#include "lib/dispatcher.hpp"
#include "commands/tray.hpp"
#include "json/parse.hpp"
#include "manifest/permissions.hpp"
#include "shell/dialogs.hpp"
#include "shell/gtk/updater.hpp"

namespace varn::gtk {
namespace {

// Forwards calls from the GTK side to the command, manifest and updater code, adding the
// process-wide objects they need. The context and the cache start out null and are dereferenced
// without a check, so host_build_context must run before host_context, and host_create_state
// before host_dispatch. Handlers that act on the application get the one shared handle from
// host_app.
std::unique_ptr<manifest::AppContext> g_context;
RunCache* g_cache = nullptr;  // the one managed state; lives until the process ends

}  // namespace

void host_startup_guard() {
  tidy_app_folders();
  updater_remove_leftovers();
  check_previous_startup();
}

void host_create_state() { g_cache = new RunCache(); }

bool host_build_context() {
  g_context = std::make_unique<manifest::AppContext>(manifest::build_app_context(manifest::embedded_assets()));
  return g_context != nullptr;
}

const manifest::AppContext& host_context() { return *g_context; }

void host_ensure_private_dir(const std::string& dir) {
  g_mkdir_with_parents(dir.c_str(), 0700);
  // Creating the path leaves the mode of an existing directory alone, so the mode is set again to
  // keep other users out.
  chmod(dir.c_str(), 0700);
}

bool host_window_close_requested(std::string_view label) { return on_close_requested(host_app(), label); }

// The hook returns true to hold the exit back, hence the negation.
bool host_exit_allowed(bool is_restart) { return !on_exit_requested(is_restart); }

void host_shutdown() {}

Result<void> host_check_call(std::string_view origin, std::string_view name) {
  return manifest::check_command(origin, name);
}

Result<void> host_check_opener_url(std::string_view url) { return manifest::check_opener_url(url); }

Result<std::string> host_dispatch(const std::string& name, const std::string& args_json) {
  Result<json::Value> args = json::parse_value(args_json);
  // Malformed arguments are answered with the parser's error, and no command runs.
  if (!args.ok()) return Error{args.error()};
  CommandContext ctx{*g_cache, host_app()};
  return dispatch_command(ctx, name, *args);
}

// Writes to the registry inside the shared handle, the same one that commands reach through their
// context.
void host_record_save_path(const std::string& path) { host_app()->save_dialogs().remember(path); }

void host_tray_menu(std::string_view id) { on_tray_menu_event(*host_app(), id); }

void host_tray_icon(const shell::TrayIconEvent& event) { on_tray_icon_event(*host_app(), event); }

}  // namespace varn::gtk
