#pragma once
// The GTK application as one object: the undecorated window "main" with its web view,
// the tray icon, the window state, the bridge and the plugins. It is the application
// handle, the window "main" and the tray icon "main" the command layer holds. Everything
// here runs on the main thread unless it says so. Built and wired in app/main.cpp.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "manifest/app_context.hpp"
#include "platform/app_handle.hpp"
#include "platform/dialogs.hpp"
#include "platform/tray.hpp"
#include "platform/window.hpp"
#include "settings/window_state.hpp"

namespace varn::gtk {

inline constexpr const char* kWindowLabel = "main";

// Answer of one bridge call: JSON text, or the plain error text.
using Reply = std::function<void(Result<std::string>)>;

// Hands fn to the main loop; callable from any thread.
void post_to_main(std::function<void()> fn, int priority = G_PRIORITY_DEFAULT);

// The layers above the shell, as the shell calls them.
struct ShellWiring {
  // Own commands, one at a time on the command thread: JSON answer or error text.
  std::function<Result<std::string>(const std::string& name, const std::string& args_json)> dispatch;
  // A close request of the window `label`: true cancels the close.
  std::function<bool(std::string_view label)> close_requested;
  // An exit request: true lets it proceed.
  std::function<bool(bool is_restart)> exit_allowed;
  std::function<void(std::string_view id)> tray_menu;
  std::function<void(const platform::TrayIconEvent&)> tray_icon;
  std::function<std::vector<platform::MenuItem>()> initial_tray_menu;
};

// The updater plugin: feed check, signed download, installation by replacement of the
// executable recorded at start. Its network work runs on threads of its own.
class Updater {
 public:
  Updater(const manifest::AppContext& context, std::string exe_path, EventSink& events)
      : context_(context), exe_path_(std::move(exe_path)), events_(events) {}
  void check(Reply reply);
  void download_and_install(JSCValue* args, Reply reply);

 private:
  struct Update {
    std::string version;
    std::string url;
    std::string signature;
  };
  Result<std::string> check_now();
  Result<std::string> download_and_install_now(int rid);
  Result<void> install(const std::string& bytes);

  const manifest::AppContext& context_;
  const std::string exe_path_;
  EventSink& events_;
  std::mutex mutex_;
  std::map<int, Update> updates_;  // handles given to the page by `check`
  int next_rid_ = 1;
};

// At start: the temporary files an install cut short left beside the executable.
void remove_update_leftovers(const std::string& exe_path);

// Own commands run one at a time, in order of arrival, on one thread of their own, so a
// long command delays the calls behind it but never the window.
class CommandQueue {
 public:
  using Run = std::function<Result<std::string>(const std::string& name, const std::string& args)>;
  explicit CommandQueue(Run run) : run_(std::move(run)) {}
  // The queue's thread starts with the first call and lives until the process ends.
  void push(std::string name, std::string args, Reply reply);

 private:
  struct Job {
    std::string name, args;
    Reply reply;
  };
  void loop();
  const Run run_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Job> jobs_;
  bool started_ = false;
};

class Shell final : public platform::AppHandle, public platform::Window, public platform::Tray {
 public:
  // `exe_path` is recorded before an update can replace the file; `args` are the original
  // arguments, for a restart.
  Shell(const manifest::AppContext& context, std::string exe_path, std::vector<std::string> args);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;
  ~Shell() override = default;

  // Builds the window and the tray and runs the event loop. Returns only for a start-up
  // failure (exit code 101); every other end leaves the process from inside the loop.
  int run(ShellWiring wiring);

  // platform::AppHandle; emit, request_exit and request_restart from any thread.
  Result<void> emit(std::string_view name, std::string_view payload_json) override;
  void request_exit(int code) override;
  void request_restart() override;
  platform::Window* window(std::string_view label) override;
  platform::Tray* tray(std::string_view id) override;
  platform::SaveDialogRegistry& save_dialogs() override { return saved_; }

  // platform::Window "main" and platform::Tray "main", from the command thread: each
  // operation runs on the main loop.
  std::string label() const override { return kWindowLabel; }
  Result<void> show() override;
  Result<void> hide() override;
  Result<void> unminimize() override;
  Result<void> set_focus() override;
  Result<void> set_menu(const std::vector<platform::MenuItem>& items) override;

 private:
  // Runs a window operation on the main loop; "window not found" once the window is gone.
  Result<void> on_window(void (Shell::*op)());

  // Threads (app.cpp).
  bool on_main_thread() const;
  // Runs fn on the main thread and waits for it; runs it directly on the main thread.
  void run_on_main(const std::function<void()>& fn);
  void finish(int code, bool restart);
  void create_main_window();
  // The page's process ended on its own (a crash, the memory limit): the page loads again in
  // a new one, unless that keeps happening.
  void on_web_process_ended(WebKitWebProcessTerminationReason reason);
  GdkPixbuf* window_icon() const;

  // Window operations on "main" (window.cpp).
  void show_window();
  void hide_window();
  void unminimize_window();
  void focus_window();
  bool window_maximized() const;
  void install_window_edges();
  void track_window_state();
  void begin_move_drag();
  gboolean on_motion(GtkWidget* view, GdkEventMotion* event);
  gboolean on_press(GdkEventButton* event);
  gboolean on_configure(GtkWidget* window);
  gboolean on_window_state(GtkWidget* window, GdkEventWindowState* event);
  void save_window_state();

  // Tray icon "main" (tray.cpp).
  bool setup_tray();
  bool tray_exists() const;
  // False where no tray can be shown: hiding to the tray iconifies instead.
  bool tray_shown() const;
  Result<void> set_tray_menu(const std::vector<platform::MenuItem>& items);
  Result<GtkWidget*> build_menu(const std::vector<platform::MenuItem>& items);
  void on_menu_item(GtkMenuItem* item);
  std::string write_tray_icon_file();

  // Bridge and navigation lock (bridge.cpp).
  void install_bridge(WebKitUserContentManager* manager);
  void install_navigation_lock();
  Reply make_reply(WebKitScriptMessageReply* message_reply, JSCContext* context);
  bool token_matches(const std::string& given) const;
  gboolean on_message(JSCValue* message, WebKitScriptMessageReply* message_reply);
  void on_load_changed(WebKitLoadEvent event);
  Result<std::string> run_guarded(const std::string& name, const std::string& args) const;

  // Plugin commands (plugins.cpp) and the asset protocol (scheme.cpp).
  void handle_plugin_command(const std::string& name, JSCValue* args, const Reply& reply);
  void register_asset_scheme();

  // Native dialogs (dialogs.cpp).
  void dialog_open(JSCValue* options, Reply reply);
  void dialog_save(JSCValue* options, Reply reply);
  void dialog_message(JSCValue* args, Reply reply, bool confirm);
  GtkWindow* parent() const;

  struct PluginCommand;
  static const PluginCommand kPluginCommands[];

  const manifest::AppContext& context_;
  const std::string exe_path_;
  const std::vector<std::string> args_;
  const std::string state_dir_;  // $APPDATA/com.morvi.varn
  const std::string bridge_token_;
  ShellWiring wiring_;
  GThread* main_thread_ = nullptr;

  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitWebContext* web_context_ = nullptr;
  bool exiting_ = false;
  std::vector<gint64> reloads_;  // monotonic times of the reloads after a web process ended

  settings::WindowState state_;          // last normal (not maximized, not fullscreen) geometry
  bool state_loaded_ = false;  // a saved state exists
  // Last pointer press on the web view, for a move drag started by the title bar.
  int press_button_ = 1;
  double press_root_x_ = 0, press_root_y_ = 0;
  bool edge_cursor_ = false;
  // The page asked to move the window; the move starts once the pointer leaves the drag
  // threshold, so the press and release of a double click stay with the page.
  bool move_pending_ = false;

  GObject* indicator_ = nullptr;  // AppIndicator where a StatusNotifier host listens
  GtkStatusIcon* status_icon_ = nullptr;
  GtkWidget* menu_ = nullptr;

  int next_listener_id_ = 1;
  CommandQueue commands_{[this](const std::string& name, const std::string& args) { return run_guarded(name, args); }};
  Updater updater_;
  platform::SaveDialogRegistry saved_;
};

// Small helpers over the page's already-parsed arguments.
std::string json_quote(std::string_view text);
std::string js_string(JSCValue* object, const char* key, const std::string& fallback = {});
bool js_has(JSCValue* object, const char* key);

void open_with_system(const std::string& url);

}  // namespace varn::gtk
