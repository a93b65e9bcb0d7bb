// The plugin commands the web interface calls ("plugin:<module>|<command>"), after the
// grant check, in one table like the own commands. Runs on the main thread.
#include <string>

#include "core/log.hpp"
#include "manifest/permissions.hpp"
#include "shell/gtk/shell.hpp"

namespace varn::gtk {
namespace {

const std::string kNull = "null";

std::string json_bool(bool b) { return b ? "true" : "false"; }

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

// Every plugin command this shell implements, by its name after "plugin:"; the rest of
// the grant table answers "not supported". The window commands act on the window "main"
// and fail without it.
struct Shell::PluginCommand {
  std::string_view name;
  bool needs_window;
  void (*run)(Shell& shell, JSCValue* args, const Reply& reply);
};

const Shell::PluginCommand Shell::kPluginCommands[] = {
    {"window|start_dragging", true,
     [](Shell& shell, JSCValue*, const Reply& reply) {
       shell.begin_move_drag();
       reply(kNull);
     }},
    {"window|toggle_maximize", true,
     [](Shell& shell, JSCValue*, const Reply& reply) {
       if (shell.window_maximized()) {
         gtk_window_unmaximize(GTK_WINDOW(shell.window_));
       } else {
         gtk_window_maximize(GTK_WINDOW(shell.window_));
       }
       reply(kNull);
     }},
    {"window|minimize", true,
     [](Shell& shell, JSCValue*, const Reply& reply) {
       gtk_window_iconify(GTK_WINDOW(shell.window_));
       reply(kNull);
     }},
    {"window|close", true,
     [](Shell& shell, JSCValue*, const Reply& reply) {
       // The same path as the window manager's close: the close-request rule decides.
       gtk_window_close(GTK_WINDOW(shell.window_));
       reply(kNull);
     }},
    {"window|hide", true,
     [](Shell& shell, JSCValue*, const Reply& reply) {
       shell.hide_window();
       reply(kNull);
     }},
    {"window|is_maximized", true,
     [](Shell& shell, JSCValue*, const Reply& reply) { reply(json_bool(shell.window_maximized())); }},
    {"window|set_title", true,
     [](Shell& shell, JSCValue* args, const Reply& reply) {
       if (!js_has(args, "value") && !js_has(args, "title"))
         return reply(
             Error{"invalid args `value` for command `set_title`: command set_title missing required key value"});
       const std::string title = js_has(args, "value") ? js_string(args, "value") : js_string(args, "title");
       gtk_window_set_title(GTK_WINDOW(shell.window_), title.c_str());
       reply(kNull);
     }},
    {"event|listen", false,
     [](Shell& shell, JSCValue*, const Reply& reply) { reply(std::to_string(shell.next_listener_id_++)); }},
    {"event|unlisten", false, [](Shell&, JSCValue*, const Reply& reply) { reply(kNull); }},
    {"app|version", false,
     [](Shell& shell, JSCValue*, const Reply& reply) { reply(json_quote(shell.context_.config.version)); }},
    {"opener|open_url", false,
     [](Shell&, JSCValue* args, const Reply& reply) {
       const std::string url = js_string(args, "url");
       if (Result<void> in_scope = manifest::check_opener_url(url); !in_scope.ok())
         return reply(Error{in_scope.error()});
       open_with_system(url);
       reply(kNull);
     }},
    {"process|exit", false,
     [](Shell& shell, JSCValue* args, const Reply& reply) {
       shell.request_exit(js_int(args, "code", 0));
       reply(kNull);
     }},
    {"process|restart", false,
     [](Shell& shell, JSCValue*, const Reply& reply) {
       reply(kNull);
       shell.request_restart();
     }},
    // The file dialogs take their options from "options" when the call has it, else from
    // the arguments themselves.
    {"dialog|open", false,
     [](Shell& shell, JSCValue* args, const Reply& reply) {
       JSCValue* options = js_object(args, "options");
       shell.dialog_open(options ? options : args, reply);
       if (options) g_object_unref(options);
     }},
    {"dialog|save", false,
     [](Shell& shell, JSCValue* args, const Reply& reply) {
       JSCValue* options = js_object(args, "options");
       shell.dialog_save(options ? options : args, reply);
       if (options) g_object_unref(options);
     }},
    {"dialog|message", false,
     [](Shell& shell, JSCValue* args, const Reply& reply) { shell.dialog_message(args, reply, false); }},
    {"dialog|confirm", false,
     [](Shell& shell, JSCValue* args, const Reply& reply) { shell.dialog_message(args, reply, true); }},
    {"dialog|ask", false,
     [](Shell& shell, JSCValue* args, const Reply& reply) { shell.dialog_message(args, reply, true); }},
    {"updater|check", false, [](Shell& shell, JSCValue*, const Reply& reply) { shell.updater_.check(reply); }},
    {"updater|download_and_install", false,
     [](Shell& shell, JSCValue* args, const Reply& reply) { shell.updater_.download_and_install(args, reply); }},
};

void Shell::handle_plugin_command(const std::string& name, JSCValue* args, const Reply& reply) {
  const std::string_view full = std::string_view(name).substr(std::string_view("plugin:").size());
  for (const PluginCommand& command : kPluginCommands) {
    if (command.name != full) continue;
    if (command.needs_window && !window_) return reply(Error{"window not found"});
    return command.run(*this, args, reply);
  }
  // A window command the shell does not know still fails first for a missing window.
  if (full.substr(0, full.find('|')) == "window" && full.find('|') != std::string_view::npos && !window_)
    return reply(Error{"window not found"});
  reply(Error{"Command " + name + " is not supported by this shell"});
}

}  // namespace varn::gtk
