// The plugin commands the web interface calls ("plugin:<module>|<command>"), after the
// grant check. Runs on the main thread.
#include <string>

#include "core/log.hpp"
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

// The window commands act on the window "main"; without it they fail.
template <Result<std::string> (*Body)(GtkWindow*, JSCValue*)>
void on_window(JSCValue* args, Reply reply) {
  GtkWindow* w = app().window ? GTK_WINDOW(app().window) : nullptr;
  if (!w) return reply(Error{"window not found"});
  reply(Body(w, args));
}

Result<std::string> start_dragging(GtkWindow*, JSCValue*) {
  begin_move_drag();
  return kNull;
}

Result<std::string> toggle_maximize(GtkWindow* w, JSCValue*) {
  if (window_maximized()) {
    gtk_window_unmaximize(w);
  } else {
    gtk_window_maximize(w);
  }
  return kNull;
}

Result<std::string> minimize(GtkWindow* w, JSCValue*) {
  gtk_window_iconify(w);
  return kNull;
}

Result<std::string> close_window(GtkWindow* w, JSCValue*) {
  // The same path as the window manager's close: the close-request rule decides.
  gtk_window_close(w);
  return kNull;
}

Result<std::string> hide_to_tray(GtkWindow*, JSCValue*) {
  hide_window();
  return kNull;
}

Result<std::string> is_maximized(GtkWindow*, JSCValue*) { return json_bool(window_maximized()); }

Result<std::string> set_title(GtkWindow* w, JSCValue* args) {
  if (!js_has(args, "value") && !js_has(args, "title"))
    return Error{"invalid args `value` for command `set_title`: command set_title missing required key value"};
  const std::string title = js_has(args, "value") ? js_string(args, "value") : js_string(args, "title");
  gtk_window_set_title(w, title.c_str());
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
    log_line("opening " + url + " failed: " + error->message);
    g_error_free(error);
  }
}

namespace {

// The dialogs take their options from "options" when the call has it, else from the
// arguments themselves.
template <void (*Open)(JSCValue*, Reply)>
void with_options(JSCValue* args, Reply reply) {
  JSCValue* options = js_object(args, "options");
  Open(options ? options : args, std::move(reply));
  if (options) g_object_unref(options);
}

template <bool Confirm>
void message_dialog(JSCValue* args, Reply reply) {
  dialog_message(args, std::move(reply), Confirm);
}

void listen_event(JSCValue*, Reply reply) { reply(std::to_string(app().next_listener_id++)); }

void unlisten_event(JSCValue*, Reply reply) { reply(kNull); }

void app_version(JSCValue*, Reply reply) { reply(json_quote(host_context().config.version)); }

void open_url(JSCValue* args, Reply reply) {
  const std::string url = js_string(args, "url");
  if (Result<void> in_scope = host_check_opener_url(url); !in_scope.ok()) return reply(Error{in_scope.error()});
  open_with_system(url);
  reply(kNull);
}

void exit_process(JSCValue* args, Reply reply) {
  request_exit(js_int(args, "code", 0));
  reply(kNull);
}

void restart_process(JSCValue*, Reply reply) {
  reply(kNull);
  request_restart();
}

void check_update(JSCValue*, Reply reply) { updater_check(std::move(reply)); }

// Every plugin command this shell implements, by its name after "plugin:"; the rest of
// the grant table answers "not supported".
struct PluginCommand {
  std::string_view name;
  void (*run)(JSCValue* args, Reply reply);
};

constexpr PluginCommand kPluginCommands[] = {
    {"window|start_dragging", on_window<start_dragging>},
    {"window|toggle_maximize", on_window<toggle_maximize>},
    {"window|minimize", on_window<minimize>},
    {"window|close", on_window<close_window>},
    {"window|hide", on_window<hide_to_tray>},
    {"window|is_maximized", on_window<is_maximized>},
    {"window|set_title", on_window<set_title>},
    {"event|listen", listen_event},
    {"event|unlisten", unlisten_event},
    {"app|version", app_version},
    {"opener|open_url", open_url},
    {"process|exit", exit_process},
    {"process|restart", restart_process},
    {"dialog|open", with_options<dialog_open>},
    {"dialog|save", with_options<dialog_save>},
    {"dialog|message", message_dialog<false>},
    {"dialog|confirm", message_dialog<true>},
    {"dialog|ask", message_dialog<true>},
    {"updater|check", check_update},
    {"updater|download_and_install", updater_download_and_install},
};

}  // namespace

void handle_plugin_command(const std::string& name, JSCValue* args, Reply reply) {
  const std::string_view full = std::string_view(name).substr(std::string_view("plugin:").size());
  for (const PluginCommand& command : kPluginCommands) {
    if (command.name == full) return command.run(args, std::move(reply));
  }
  // A window command the shell does not know still fails first for a missing window.
  if (full.substr(0, full.find('|')) == "window" && full.find('|') != std::string_view::npos && !app().window)
    return reply(Error{"window not found"});
  reply(Error{"Command " + name + " is not supported by this shell"});
}

}  // namespace varn::gtk
