// The process entry: a graphical program that reads no options. It wires the layers
// together: start-up guard, the run cache, the application context, the GTK shell, and
// the command layer behind the shell's bridge.
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cache/run_cache.hpp"
#include "commands/close.hpp"
#include "commands/dispatcher.hpp"
#include "commands/settings_files.hpp"
#include "commands/startup_guard.hpp"
#include "commands/tray.hpp"
#include "core/log.hpp"
#include "json/parse.hpp"
#include "manifest/app_context.hpp"
#include "shell/gtk/shell.hpp"

namespace {

using namespace varn;

std::string executable_path(const char* argv0) {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0 ? argv0 : "varn";
}

void* build_context(void* out) {
  try {
    *static_cast<std::unique_ptr<manifest::AppContext>*>(out) =
        std::make_unique<manifest::AppContext>(manifest::build_app_context(manifest::embedded_assets()));
  } catch (...) {
    // Reported by the waiting main thread.
  }
  return nullptr;
}

// The context is built on a thread with an 8 MiB stack while the main thread waits.
std::unique_ptr<manifest::AppContext> build_context_on_thread() {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, std::size_t{8} * 1024 * 1024);
  pthread_t thread;
  std::unique_ptr<manifest::AppContext> context;
  int rc = pthread_create(&thread, &attr, build_context, &context);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    log_text(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc) + "\n");
    std::exit(101);
  }
  pthread_setname_np(thread, "create-context");
  pthread_join(thread, nullptr);
  return context;
}

}  // namespace

int main(int argc, char** argv) {
  // The application folder lives under APPDATA, which Windows always provides; here it
  // defaults to the user's data folder.
  if (!std::getenv("APPDATA")) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string dir = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.local/share";
    setenv("APPDATA", dir.c_str(), 1);
  }
  // Recorded at start, before an update can replace the file.
  std::string exe_path = executable_path(argc > 0 ? argv[0] : nullptr);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

  tidy_app_folders();
  gtk::remove_update_leftovers(exe_path);
  check_previous_startup();

  // The one managed state. Detached threads (watcher, watchdogs) hold it until the
  // process ends, so it is never destroyed.
  auto* cache = new RunCache();

  std::unique_ptr<manifest::AppContext> context = build_context_on_thread();
  if (!context) {
    log_text("the generated application context failed during its creation\n");
    return 101;
  }

  // Shared with the command layer's threads, which keep their copy until the process ends.
  auto shell = std::make_shared<gtk::Shell>(*context, std::move(exe_path), std::move(args));
  platform::AppHandlePtr app = shell;
  gtk::ShellWiring wiring;
  wiring.dispatch = [cache, app](const std::string& name, const std::string& args_json) -> Result<std::string> {
    Result<json::Value> parsed = json::parse_value(args_json);
    if (!parsed.ok()) return Error{parsed.error()};
    CommandContext ctx{*cache, app};
    return dispatch_command(ctx, name, *parsed);
  };
  wiring.close_requested = [app](std::string_view label) { return on_close_requested(app, label); };
  wiring.exit_allowed = [](bool is_restart) { return !on_exit_requested(is_restart); };
  wiring.tray_menu = [app](std::string_view id) { on_tray_menu_event(*app, id); };
  wiring.tray_icon = [app](const platform::TrayIconEvent& event) { on_tray_icon_event(*app, event); };
  wiring.initial_tray_menu = [] { return initial_tray_menu(); };
  // Only a start-up failure comes back; the shell, held by its own wiring, keeps the
  // context to the end.
  const int code = shell->run(std::move(wiring));
  (void)context.release();
  return code;
}
