// The shell's life: start, the main window, the threads' way to the main loop, exit.
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <cstdio>
#include <memory>

#include "core/log.hpp"
#include "manifest/permissions.hpp"
#include "shell/gtk/shell.hpp"

namespace varn::gtk {
namespace {

// The interface's own background (the page's gray-900): the window and the web view show it
// from the first frame on, so no white window flashes before the page has painted.
constexpr char kInterfaceBackground[] = "#101828";

void spin_main_loop(int ms) {
  const gint64 until = g_get_monotonic_time() + gint64{ms} * 1000;
  while (g_get_monotonic_time() < until) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(5000);
  }
}

// A saved position on a monitor that is gone would put the window out of reach.
bool on_some_monitor(int x, int y) {
  GdkDisplay* display = gdk_display_get_default();
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    if (x >= area.x - 16 && y >= area.y - 16 && x < area.x + area.width - 64 && y < area.y + area.height - 64)
      return true;
  }
  return false;
}

bool automation_requested() {
#ifdef VARN_TEST_BUILD
  return g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
#else
  return false;
#endif
}

// 128 random bits for this process, known only to the bridge script of the top frame.
std::string new_bridge_token() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
    else if (errno != EINTR) std::abort();  // no randomness: no safe bridge either
  }
  std::string hex;
  for (unsigned char b : bytes) {
    hex += "0123456789abcdef"[b >> 4];
    hex += "0123456789abcdef"[b & 15];
  }
  return hex;
}

}  // namespace

void post_to_main(std::function<void()> fn, int priority) {
  auto* heap = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, priority,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

Shell::Shell(const manifest::AppContext& context, std::string exe_path, std::vector<std::string> args)
    : context_(context),
      exe_path_(std::move(exe_path)),
      args_(std::move(args)),
      state_dir_(std::string(g_getenv("APPDATA") ? g_getenv("APPDATA") : ".") + "/" + context.config.identifier),
      bridge_token_(new_bridge_token()),
      updater_(context, exe_path_, *this) {}

bool Shell::on_main_thread() const { return g_thread_self() == main_thread_; }

void Shell::run_on_main(const std::function<void()>& fn) {
  if (on_main_thread()) {
    fn();
    return;
  }
  struct Wait {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
  };
  auto wait = std::make_shared<Wait>();
  post_to_main([&fn, wait] {
    fn();
    std::lock_guard lock(wait->m);
    wait->done = true;
    wait->cv.notify_one();
  });
  std::unique_lock lock(wait->m);
  wait->cv.wait(lock, [&] { return wait->done; });
}

Result<void> Shell::emit(std::string_view name, std::string_view payload_json) {
  std::string script = "window.__varnEmit&&window.__varnEmit(" + json_quote(name) + "," +
                       (payload_json.empty() ? std::string("null") : std::string(payload_json)) + ")";
  post_to_main([this, script = std::move(script)] {
    if (view_)
      webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
  return {};
}

void Shell::request_exit(int code) {
  // Posted below the replies' priority, so the command that asked has answered first.
  post_to_main([this, code] {
    if (wiring_.exit_allowed(false)) finish(code, false);
  }, G_PRIORITY_DEFAULT_IDLE);
}

void Shell::request_restart() {
  // A restart always goes through, whatever the exit rule says.
  post_to_main([this] {
    if (wiring_.exit_allowed(true)) finish(0, true);
  }, G_PRIORITY_DEFAULT_IDLE);
}

platform::Window* Shell::window(std::string_view label) { return label == kWindowLabel ? this : nullptr; }

platform::Tray* Shell::tray(std::string_view id) { return id == "main" && tray_exists() ? this : nullptr; }

Result<void> Shell::on_window(void (Shell::*op)()) {
  bool present = false;
  run_on_main([&] {
    present = window_ != nullptr;
    if (present) (this->*op)();
  });
  if (!present) return Error{"window not found"};
  return {};
}

Result<void> Shell::show() { return on_window(&Shell::show_window); }
Result<void> Shell::hide() { return on_window(&Shell::hide_window); }
Result<void> Shell::unminimize() { return on_window(&Shell::unminimize_window); }
Result<void> Shell::set_focus() { return on_window(&Shell::focus_window); }

Result<void> Shell::set_menu(const std::vector<platform::MenuItem>& items) {
  Result<void> result;
  run_on_main([&] { result = set_tray_menu(items); });
  return result;
}

// The normal exit steps: window state saved, the web view torn down so its storage is
// flushed, then the process ends.
void Shell::finish(int code, bool restart) {
  if (exiting_) return;
  exiting_ = true;
  save_window_state();
  // Let the last replies reach the page and the web view's teardown reach the other
  // processes before the process ends.
  spin_main_loop(300);
  if (window_) gtk_widget_destroy(window_);
  window_ = nullptr;
  view_ = nullptr;
  spin_main_loop(200);
  if (restart) {
    std::vector<char*> argv;
    std::string exe = exe_path_;
    std::vector<std::string> args = args_;
    argv.push_back(exe.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error)) {
      log_line(std::string("restart failed: ") + error->message);
      g_error_free(error);
    }
  }
  std::fflush(nullptr);
  // Worker threads may still sleep (watchdogs); ending here skips static destructors
  // that would race them.
  _exit(code);
}

GdkPixbuf* Shell::window_icon() const {
  const std::string_view rgba = context_.default_window_icon;
  const int size = manifest::kWindowIconSize;
  if (rgba.size() != static_cast<size_t>(size) * size * 4) return nullptr;
  return gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8, size,
                                  size, size * 4, nullptr, nullptr);
}

void Shell::create_main_window() {
  const std::string data_dir = state_dir_ + "/EBWebView";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", (data_dir + "/cache").c_str(), nullptr);
  web_context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  register_asset_scheme();

  const bool automation = automation_requested();
#ifdef VARN_TEST_BUILD
  if (automation) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                       auto* shell = static_cast<Shell*>(self);
                       WebKitApplicationInfo* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, shell->context_.config.product_name.c_str());
                       webkit_application_info_set_version(info, 0, 63, 0);
                       webkit_automation_session_set_application_info(session, info);
                       webkit_application_info_unref(info);
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer s) {
                                          return static_cast<Shell*>(s)->view_;
                                        }),
                                        shell);
                     }),
                     this);
  }
#endif

  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  install_bridge(manager);
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager",
                                       manager, "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  g_object_unref(manager);
  GdkRGBA background_rgba;
  gdk_rgba_parse(&background_rgba, kInterfaceBackground);
  webkit_web_view_set_background_color(view_, &background_rgba);
  install_navigation_lock();
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

  const manifest::WindowConfig& config = context_.config.windows.front();
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkCssProvider* background = gtk_css_provider_new();
  const std::string background_css = std::string("window { background-color: ") + kInterfaceBackground + "; }";
  gtk_css_provider_load_from_data(background, background_css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(background),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(background);
  gtk_window_set_title(GTK_WINDOW(window_), config.title.c_str());
  gtk_window_set_decorated(GTK_WINDOW(window_), config.decorations);
  gtk_window_set_resizable(GTK_WINDOW(window_), config.resizable);
  if (GdkPixbuf* icon = window_icon()) {
    gtk_window_set_icon(GTK_WINDOW(window_), icon);
    g_object_unref(icon);
  }
  if (!state_loaded_) {
    state_.width = static_cast<int>(config.width);
    state_.height = static_cast<int>(config.height);
  }
  const settings::WindowState& st = state_;
  gtk_window_set_default_size(GTK_WINDOW(window_), st.width, st.height);
  if (st.has_position && on_some_monitor(st.x, st.y)) gtk_window_move(GTK_WINDOW(window_), st.x, st.y);
  if (st.maximized) gtk_window_maximize(GTK_WINDOW(window_));
  if (st.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window_));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     // true keeps the window open: the close was handed to the web interface.
                     return static_cast<Shell*>(self)->wiring_.close_requested(kWindowLabel) ? TRUE : FALSE;
                   }),
                   this);
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     // The last window is gone: the shell's own exit request, under the exit rule.
                     auto* shell = static_cast<Shell*>(self);
                     if (!shell->exiting_) {
                       shell->window_ = nullptr;
                       shell->view_ = nullptr;
                       shell->request_exit(0);
                     }
                   }),
                   this);
  install_window_edges();
  track_window_state();

  g_signal_connect(view_, "load-failed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* e, gpointer) -> gboolean {
    log_line(std::string("loading ") + (uri ? uri : "(null)") + " failed: " + e->message);
    return FALSE;
  }), nullptr);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    static_cast<Shell*>(self)->on_web_process_ended(reason);
  }), this);
  webkit_web_view_load_uri(view_, (std::string(manifest::kAppOriginText) + "/" + config.url).c_str());
  // A window saved while hidden in the tray still opens visible.
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

void Shell::on_web_process_ended(WebKitWebProcessTerminationReason reason) {
  log_line("the web view's process ended (" + std::to_string(static_cast<int>(reason)) + ")");
  // Ended on request (the view going away at exit) needs nothing.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || view_ == nullptr || exiting_) return;
  // Without a new process the window keeps its last picture and answers nothing. A page
  // that brings its process down again and again is not loaded forever: three times a minute.
  constexpr gint64 kWindow = 60 * G_USEC_PER_SEC;
  constexpr std::size_t kMostInWindow = 3;
  const gint64 now = g_get_monotonic_time();
  std::erase_if(reloads_, [now](gint64 at) { return now - at > kWindow; });
  if (reloads_.size() >= kMostInWindow) {
    log_line("the page is not loaded again: its process ended " + std::to_string(kMostInWindow + 1) +
             " times within a minute");
    return;
  }
  reloads_.push_back(now);
  log_line("loading the page again in a new process");
  webkit_web_view_reload(view_);
}

int Shell::run(ShellWiring wiring) {
  wiring_ = std::move(wiring);
  main_thread_ = g_thread_self();
  if (auto saved = settings::load_window_state()) {
    state_ = *saved;
    state_loaded_ = true;
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    log_text("building the application failed: cannot open display\n");
    return 101;
  }
  g_mkdir_with_parents(state_dir_.c_str(), 0700);
  chmod(state_dir_.c_str(), 0700);
  create_main_window();
  if (!setup_tray()) {
    log_text("setup failed: the tray icon could not be built\n");
    return 101;
  }
  gtk_main();
  return 0;
}

}  // namespace varn::gtk
