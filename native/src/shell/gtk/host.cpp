// Glue between the GTK layer and the command layer.
#include "shell/gtk/host.hpp"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shell/gtk/app.hpp"

namespace varn::gtk {
namespace {

std::atomic<bool> close_pending{false};
std::atomic<bool> force_quit{false};

const char* kPlaceholderPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Varn</title></head>"
    "<body style=\"margin:0;font:14px sans-serif;background:#1d1a2b;color:#eee\">"
    "<div data-drag style=\"height:32px;background:#2b263d\">Varn</div>"
    "<p>The web interface has not been built.</p>"
    "<a id=\"out\" href=\"https://example.org/\" target=\"_blank\">example.org</a></body></html>";

}  // namespace

void host_startup_guard() {}
void host_create_state() {}
bool host_build_context() { return true; }

void host_ensure_private_dir(const std::string& dir) {
  g_mkdir_with_parents(dir.c_str(), 0700);
  chmod(dir.c_str(), 0700);
}

bool host_window_close_requested() {
  if (force_quit.load()) return false;
  close_pending.exchange(true);
  emit_event("close-requested", "null");
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (close_pending.load()) {
      force_quit.exchange(true);
      request_exit(0);
    }
  }).detach();
  return true;
}

bool host_exit_requested(int) { return force_quit.load(); }
void host_shutdown() {}

Result<std::string> host_dispatch(const std::string& name, const std::string&) {
  if (name == "ack_close_request") {
    close_pending.exchange(false);
    return std::string("null");
  }
  if (name == "force_quit") {
    force_quit.exchange(true);
    request_exit(0);
    return std::string("null");
  }
  return Error{"Command " + name + " not found"};
}

bool host_plugin_allowed(std::string_view name) {
  static const char* granted[] = {
      "plugin:window|start_dragging", "plugin:window|toggle_maximize", "plugin:window|minimize",
      "plugin:window|close", "plugin:window|hide", "plugin:window|is_maximized", "plugin:window|set_title",
      "plugin:event|listen", "plugin:event|unlisten", "plugin:dialog|open", "plugin:dialog|save",
      "plugin:dialog|message", "plugin:dialog|confirm", "plugin:dialog|ask", "plugin:process|exit",
      "plugin:process|restart", "plugin:app|version", "plugin:opener|open_url", "plugin:updater|check",
      "plugin:updater|download_and_install", "plugin:window|title"};
  for (const char* g : granted)
    if (name == g) return true;
  return false;
}

void host_record_save_path(const std::string&) {}

void host_tray_menu(std::string_view id) {
  if (id == "quit") {
    force_quit.exchange(true);
    request_exit(0);
  } else if (id == "minimize") {
    hide_window();
  } else if (id == "app_label") {
    host_tray_left_click();
  }
}

void host_tray_left_click() {
  show_window();
  unminimize_window();
  focus_window();
}

AssetAnswer host_asset(std::string_view) {
  AssetAnswer a;
  a.mime = "text/html";
  a.bytes.assign(kPlaceholderPage, kPlaceholderPage + std::char_traits<char>::length(kPlaceholderPage));
  return a;
}

}  // namespace varn::gtk
