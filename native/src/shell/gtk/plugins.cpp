// The plugin commands the web interface calls ("plugin:<module>|<command>"), after the
// grant check. Runs on the main thread.
#include <string>

#include "shell/gtk/app.hpp"
#include "shell/gtk/host.hpp"
#include "shell/gtk/updater.hpp"

namespace varn::gtk {
namespace {

const std::string kNull = "null";

std::string json_bool(bool b) { return b ? "true" : "false"; }

bool window_maximized() {
  if (!app().window) return false;
  GdkWindow* w = gtk_widget_get_window(app().window);
  return w && (gdk_window_get_state(w) & GDK_WINDOW_STATE_MAXIMIZED);
}

Result<std::string> window_command(std::string_view cmd, JSCValue* args) {
  GtkWindow* w = app().window ? GTK_WINDOW(app().window) : nullptr;
  if (!w) return Error{"window not found"};
  if (cmd == "start_dragging") {
    begin_move_drag();
  } else if (cmd == "toggle_maximize") {
    if (window_maximized()) {
      gtk_window_unmaximize(w);
    } else {
      gtk_window_maximize(w);
    }
  } else if (cmd == "minimize") {
    gtk_window_iconify(w);
  } else if (cmd == "close") {
    // The same path as the window manager's close: the close-request rule decides.
    gtk_window_close(w);
  } else if (cmd == "hide") {
    hide_window();
  } else if (cmd == "is_maximized") {
    return json_bool(window_maximized());
  } else if (cmd == "set_title") {
    if (!js_has(args, "value") && !js_has(args, "title"))
      return Error{"invalid args `value` for command `set_title`: command set_title missing required key value"};
    const std::string title = js_has(args, "value") ? js_string(args, "value") : js_string(args, "title");
    gtk_window_set_title(w, title.c_str());
  } else {
    return Error{"unsupported"};
  }
  return kNull;
}

int js_int(JSCValue* object, const char* key, int fallback) {
  if (!js_has(object, key)) return fallback;
  JSCValue* v = jsc_value_object_get_property(object, key);
  int out = jsc_value_is_number(v) ? jsc_value_to_int32(v) : fallback;
  g_object_unref(v);
  return out;
}

JSCValue* js_object(JSCValue* object, const char* key) {
  if (!js_has(object, key)) return nullptr;
  return jsc_value_object_get_property(object, key);
}

}  // namespace

void open_with_system(const std::string& url) {
  // Spawned directly, never through a shell: the address is one argument.
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(url.c_str()), nullptr};
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error)) {
    g_printerr("[varn] opening %s failed: %s\n", url.c_str(), error->message);
    g_error_free(error);
  }
}

void handle_plugin_command(const std::string& name, JSCValue* args, Reply reply) {
  const std::string_view full(name);
  const auto bar = full.find('|');
  const std::string_view module = full.substr(7, bar == std::string_view::npos ? 0 : bar - 7);
  const std::string_view cmd = bar == std::string_view::npos ? std::string_view{} : full.substr(bar + 1);
  const Error unsupported{"Command " + name + " is not supported by this shell"};

  if (module == "window") {
    Result<std::string> r = window_command(cmd, args);
    if (!r.ok() && r.error() == "unsupported") return reply(unsupported);
    return reply(std::move(r));
  }
  if (module == "event") {
    if (cmd == "listen") return reply(std::to_string(app().next_listener_id++));
    if (cmd == "unlisten") return reply(kNull);
    return reply(unsupported);
  }
  if (module == "app" && cmd == "version") return reply(json_quote(host_context().config.version));
  if (module == "opener" && cmd == "open_url") {
    const std::string url = js_string(args, "url");
    if (Result<void> in_scope = host_check_opener_url(url); !in_scope.ok()) return reply(Error{in_scope.error()});
    open_with_system(url);
    return reply(kNull);
  }
  if (module == "process") {
    if (cmd == "exit") {
      request_exit(js_int(args, "code", 0));
      return reply(kNull);
    }
    if (cmd == "restart") {
      reply(kNull);
      request_restart();
      return;
    }
  }
  if (module == "dialog") {
    JSCValue* options = js_object(args, "options");
    if (cmd == "open") dialog_open(options ? options : args, std::move(reply));
    else if (cmd == "save") dialog_save(options ? options : args, std::move(reply));
    else if (cmd == "message") dialog_message(args, std::move(reply), false);
    else if (cmd == "confirm" || cmd == "ask") dialog_message(args, std::move(reply), true);
    else reply(unsupported);
    if (options) g_object_unref(options);
    return;
  }
  if (module == "updater") {
    if (cmd == "check") return updater_check(std::move(reply));
    if (cmd == "download_and_install") return updater_download_and_install(args, std::move(reply));
  }
  reply(unsupported);
}

}  // namespace varn::gtk
