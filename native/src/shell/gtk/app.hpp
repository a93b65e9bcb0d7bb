#pragma once
// The GTK application: one undecorated window "main" holding one web view, the tray
// icon, and the exit rules. Everything here runs on the main thread unless it says so.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "shell/tray.hpp"

namespace varn::gtk {

inline constexpr const char* kWindowLabel = "main";
inline constexpr const char* kOrigin = "varn://localhost";

// Geometry of the window "main" as the window-state file keeps it.
struct WindowState {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  bool has_position = false;
  bool maximized = false;
  bool visible = true;
  bool fullscreen = false;
};

// Answer of one bridge call: JSON text, or the plain error text.
using Reply = std::function<void(Result<std::string>)>;

struct App {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitWebContext* context = nullptr;
  std::string exe_path;             // recorded at start, before an update can replace the file
  std::vector<std::string> args;    // the original arguments, for a restart
  std::string state_dir;            // $APPDATA/com.morvi.varn

  WindowState state;                // last normal (not maximized, not fullscreen) geometry
  bool state_loaded = false;        // a saved state exists
  bool exiting = false;

  // Last pointer press on the web view, for a move drag started by the title bar.
  int press_button = 1;
  double press_root_x = 0, press_root_y = 0;

  int next_listener_id = 1;
};

App& app();

// Application handle operations; callable from any thread (they post to the main loop).
void emit_event(std::string_view name, std::string payload_json);
void request_exit(int code);
void request_restart();
bool on_main_thread();
// Hands fn to the main loop; used by every entry point that other threads call.
void post_to_main(std::function<void()> fn, int priority = G_PRIORITY_DEFAULT);
// Runs fn on the main thread and waits for it; runs it directly on the main thread.
void run_on_main(const std::function<void()>& fn);

// Window operations on "main" (main thread).
void show_window();
void hide_window();
void unminimize_window();
void focus_window();

// Pieces built in their own files.
void register_asset_scheme(WebKitWebContext* context);
void install_bridge(WebKitUserContentManager* manager);
void install_navigation_lock(WebKitWebView* view);
void handle_plugin_command(const std::string& name, JSCValue* args, Reply reply);
void install_window_edges(GtkWidget* window, WebKitWebView* view);
void begin_move_drag();
bool setup_tray();
// False where no tray can be shown: hiding to the tray iconifies instead.
bool tray_shown();
bool tray_exists();
Result<void> set_tray_menu(const std::vector<shell::MenuItem>& items);

// Fills `state` from the saved file; false when there is none.
bool load_window_state(const std::string& state_dir, WindowState& state);
void save_window_state();
void track_window_state(GtkWidget* window);

void open_with_system(const std::string& url);

void dialog_open(JSCValue* options, Reply reply);
void dialog_save(JSCValue* options, Reply reply);
void dialog_message(JSCValue* args, Reply reply, bool confirm);

// Small helpers over the page's already-parsed arguments.
std::string json_quote(std::string_view text);
std::string js_string(JSCValue* object, const char* key, const std::string& fallback = {});
bool js_has(JSCValue* object, const char* key);

}  // namespace varn::gtk
