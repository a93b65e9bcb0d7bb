#include "shell/gtk/app.hpp"

#include <pthread.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "manifest/app_context.hpp"
#include "shell/gtk/host.hpp"
#include "shell/gtk/run.hpp"

namespace varn::gtk {
namespace {

// The interface's own background (the page's gray-900): the window and the web view show it
// from the first frame on, so no white window flashes before the page has painted.
constexpr char kInterfaceBackground[] = "#101828";

App g_app;
GThread* g_main_thread = nullptr;

void spin_main_loop(int ms) {
  const gint64 until = g_get_monotonic_time() + ms * 1000;
  while (g_get_monotonic_time() < until) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(5 * 1000);
  }
}

// The normal exit steps: window state saved, the command layer's threads stopped, the
// web view torn down so its storage is flushed, then the loop ends.
void finish(int code, bool restart) {
  if (g_app.exiting) return;
  g_app.exiting = true;
  save_window_state();
  host_shutdown();
  // Let the last replies reach the page and the web view's teardown reach the other
  // processes before the process ends.
  spin_main_loop(300);
  if (g_app.window) gtk_widget_destroy(g_app.window);
  g_app.window = nullptr;
  g_app.view = nullptr;
  spin_main_loop(200);
  if (restart) {
    std::vector<char*> argv;
    argv.push_back(g_app.exe_path.data());
    for (auto& a : g_app.args) argv.push_back(a.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error)) {
      std::fprintf(stderr, "[varn] restart failed: %s\n", error->message);
      g_error_free(error);
    }
  }
  std::fflush(nullptr);
  // Worker threads may still sleep (watchdogs); ending here skips static destructors
  // that would race them.
  _exit(code);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer) {
  // true keeps the window open: the close was handed to the web interface.
  return host_window_close_requested(kWindowLabel) ? TRUE : FALSE;
}

void on_destroy(GtkWidget*, gpointer) {
  // The last window is gone: the shell's own exit request, under the exit rule.
  if (!g_app.exiting) {
    g_app.window = nullptr;
    g_app.view = nullptr;
    request_exit(0);
  }
}

GdkPixbuf* window_icon() {
  const std::string_view rgba = host_context().default_window_icon;
  const int size = manifest::kWindowIconSize;
  if (rgba.size() != static_cast<size_t>(size * size * 4)) return nullptr;
  return gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8, size,
                                  size, size * 4, nullptr, nullptr);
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

#ifdef VARN_TEST_BUILD
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer) { return g_app.view; }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, host_context().config.product_name.c_str());
  webkit_application_info_set_version(info, 0, 63, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), nullptr);
}
#endif

bool automation_requested() {
#ifdef VARN_TEST_BUILD
  return g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
#else
  return false;
#endif
}

void create_main_window() {
  const std::string data_dir = g_app.state_dir + "/EBWebView";
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", (data_dir + "/cache").c_str(), nullptr);
  g_app.context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  register_asset_scheme(g_app.context);

  const bool automation = automation_requested();
#ifdef VARN_TEST_BUILD
  if (automation) {
    webkit_web_context_set_automation_allowed(g_app.context, TRUE);
    g_signal_connect(g_app.context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  }
#endif

  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  install_bridge(manager);
  g_app.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", g_app.context,
                                            "user-content-manager", manager, "is-controlled-by-automation",
                                            automation ? TRUE : FALSE, nullptr));
  g_object_unref(manager);
  GdkRGBA background_rgba;
  gdk_rgba_parse(&background_rgba, kInterfaceBackground);
  webkit_web_view_set_background_color(g_app.view, &background_rgba);
  install_navigation_lock(g_app.view);
  WebKitSettings* settings = webkit_web_view_get_settings(g_app.view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

  const manifest::WindowConfig& config = host_context().config.windows.front();
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_app.window = window;
  GtkCssProvider* background = gtk_css_provider_new();
  const std::string background_css = std::string("window { background-color: ") + kInterfaceBackground + "; }";
  gtk_css_provider_load_from_data(background, background_css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(background),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(background);
  gtk_window_set_title(GTK_WINDOW(window), config.title.c_str());
  gtk_window_set_decorated(GTK_WINDOW(window), config.decorations);
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  if (GdkPixbuf* icon = window_icon()) {
    gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
  }
  if (!g_app.state_loaded) {
    g_app.state.width = static_cast<int>(config.width);
    g_app.state.height = static_cast<int>(config.height);
  }
  const WindowState& st = g_app.state;
  gtk_window_set_default_size(GTK_WINDOW(window), st.width, st.height);
  if (st.has_position && on_some_monitor(st.x, st.y)) gtk_window_move(GTK_WINDOW(window), st.x, st.y);
  if (st.maximized) gtk_window_maximize(GTK_WINDOW(window));
  if (st.fullscreen) gtk_window_fullscreen(GTK_WINDOW(window));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(g_app.view));
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), nullptr);
  install_window_edges(window, g_app.view);
  track_window_state(window);

  g_signal_connect(g_app.view, "load-failed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* e, gpointer) -> gboolean {
    g_printerr("[varn] loading %s failed: %s\n", uri, e->message);
    return FALSE;
  }), nullptr);
  g_signal_connect(g_app.view, "web-process-terminated", G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
    g_printerr("[varn] the web view's process ended (%d)\n", static_cast<int>(reason));
  }), nullptr);
  webkit_web_view_load_uri(g_app.view, (std::string(kOrigin) + "/" + config.url).c_str());
  // A window saved while hidden in the tray still opens visible.
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
}

std::string executable_path(const char* argv0) {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0 ? argv0 : "varn";
}

void* context_thread_body(void* arg) {
  auto* ok = static_cast<bool*>(arg);
  try {
    *ok = host_build_context();
  } catch (...) {
    *ok = false;  // reported by the waiting main thread
  }
  return nullptr;
}

// The context is built on a thread with an 8 MiB stack while the main thread waits.
bool build_context_on_thread() {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8u * 1024u * 1024u);
  pthread_t thread;
  bool ok = false;
  int rc = pthread_create(&thread, &attr, context_thread_body, &ok);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", std::strerror(rc));
    std::exit(101);
  }
  pthread_setname_np(thread, "create-context");
  pthread_join(thread, nullptr);
  return ok;
}

}  // namespace

App& app() { return g_app; }

bool on_main_thread() { return g_thread_self() == g_main_thread; }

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

void run_on_main(const std::function<void()>& fn) {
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

void emit_event(std::string_view name, std::string payload_json) {
  std::string script = "window.__varnEmit&&window.__varnEmit(" + json_quote(name) + "," +
                       (payload_json.empty() ? std::string("null") : payload_json) + ")";
  post_to_main([script = std::move(script)] {
    if (g_app.view)
      webkit_web_view_evaluate_javascript(g_app.view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                          nullptr);
  });
}

void request_exit(int code) {
  // Posted below the replies' priority, so the command that asked has answered first.
  post_to_main([code] {
    if (host_exit_allowed(false)) finish(code, false);
  }, G_PRIORITY_DEFAULT_IDLE);
}

void request_restart() {
  // A restart always goes through, whatever the exit rule says.
  post_to_main([] {
    if (host_exit_allowed(true)) finish(0, true);
  }, G_PRIORITY_DEFAULT_IDLE);
}

void show_window() {
  if (!g_app.window) return;
  g_app.state.visible = true;
  gtk_widget_show(g_app.window);
}

void hide_window() {
  if (!g_app.window) return;
  if (!tray_shown()) {
    // Nowhere to come back from: iconify so the window stays reachable.
    gtk_window_iconify(GTK_WINDOW(g_app.window));
    return;
  }
  g_app.state.visible = false;
  gtk_widget_hide(g_app.window);
}

void unminimize_window() {
  if (g_app.window) gtk_window_deiconify(GTK_WINDOW(g_app.window));
}

void focus_window() {
  if (g_app.window) gtk_window_present(GTK_WINDOW(g_app.window));
}

int run(int argc, char** argv) {
  g_main_thread = g_thread_self();
  g_app.exe_path = executable_path(argc > 0 ? argv[0] : nullptr);
  for (int i = 1; i < argc; ++i) g_app.args.emplace_back(argv[i]);

  host_startup_guard();

  // Plugins, in order: dialogs, updater, process (the executable recorded above),
  // window-state (its file is read when the window is created), opener.
  host_create_state();

  if (!build_context_on_thread()) {
    std::fprintf(stderr, "the generated application context failed during its creation\n");
    return 101;
  }
  const char* appdata = g_getenv("APPDATA");
  g_app.state_dir = std::string(appdata ? appdata : ".") + "/" + host_context().config.identifier;
  g_app.state_loaded = load_window_state(g_app.state_dir, g_app.state);
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "building the application failed: cannot open display\n");
    return 101;
  }
  host_ensure_private_dir(g_app.state_dir);
  create_main_window();
  if (!setup_tray()) {
    std::fprintf(stderr, "setup failed: the tray icon could not be built\n");
    return 101;
  }
  gtk_main();
  return 0;
}

}  // namespace varn::gtk
