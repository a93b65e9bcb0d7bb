// The undecorated window's own edges and title-bar drag, and its saved geometry.
#include <cmath>

#include "core/log.hpp"
#include "json/parse.hpp"
#include "shell/gtk/app.hpp"

namespace varn::gtk {
namespace {

constexpr int kEdge = 5;  // pixels of the window's border that resize it
bool g_edge_cursor = false;
// The page asked to move the window; the move starts once the pointer leaves the drag
// threshold, so the press and release of a double click stay with the page.
bool g_move_pending = false;

bool maximized_or_fullscreen(GtkWidget* window) {
  GdkWindow* w = gtk_widget_get_window(window);
  return w && (gdk_window_get_state(w) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN));
}

// Which edge, if any, lies under a point of the window.
bool hit_edge(GtkWidget* window, double x, double y, GdkWindowEdge* edge) {
  if (maximized_or_fullscreen(window)) return false;
  const int w = gtk_widget_get_allocated_width(window);
  const int h = gtk_widget_get_allocated_height(window);
  const bool left = x < kEdge, right = x >= w - kEdge, top = y < kEdge, bottom = y >= h - kEdge;
  if (top && left) *edge = GDK_WINDOW_EDGE_NORTH_WEST;
  else if (top && right) *edge = GDK_WINDOW_EDGE_NORTH_EAST;
  else if (bottom && left) *edge = GDK_WINDOW_EDGE_SOUTH_WEST;
  else if (bottom && right) *edge = GDK_WINDOW_EDGE_SOUTH_EAST;
  else if (top) *edge = GDK_WINDOW_EDGE_NORTH;
  else if (bottom) *edge = GDK_WINDOW_EDGE_SOUTH;
  else if (left) *edge = GDK_WINDOW_EDGE_WEST;
  else if (right) *edge = GDK_WINDOW_EDGE_EAST;
  else return false;
  return true;
}

const char* cursor_name(GdkWindowEdge edge) {
  switch (edge) {
    case GDK_WINDOW_EDGE_NORTH_WEST: return "nw-resize";
    case GDK_WINDOW_EDGE_NORTH_EAST: return "ne-resize";
    case GDK_WINDOW_EDGE_SOUTH_WEST: return "sw-resize";
    case GDK_WINDOW_EDGE_SOUTH_EAST: return "se-resize";
    case GDK_WINDOW_EDGE_NORTH: return "n-resize";
    case GDK_WINDOW_EDGE_SOUTH: return "s-resize";
    case GDK_WINDOW_EDGE_WEST: return "w-resize";
    default: return "e-resize";
  }
}

bool past_drag_threshold(GtkWidget* view, double x_root, double y_root) {
  const App& a = app();
  return gtk_drag_check_threshold(view, static_cast<gint>(a.press_root_x), static_cast<gint>(a.press_root_y),
                                  static_cast<gint>(x_root), static_cast<gint>(y_root));
}

gboolean on_motion(GtkWidget* view, GdkEventMotion* event, gpointer window) {
  if (g_move_pending) {
    if (!(event->state & GDK_BUTTON1_MASK)) {
      g_move_pending = false;
    } else if (past_drag_threshold(view, event->x_root, event->y_root)) {
      g_move_pending = false;
      const App& a = app();
      gtk_window_begin_move_drag(GTK_WINDOW(window), a.press_button, static_cast<gint>(a.press_root_x),
                                 static_cast<gint>(a.press_root_y), event->time);
      return FALSE;
    }
  }
  GdkWindowEdge edge;
  GdkWindow* target = gtk_widget_get_window(view);
  if (hit_edge(GTK_WIDGET(window), event->x, event->y, &edge)) {
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(target), cursor_name(edge));
    gdk_window_set_cursor(target, cursor);
    if (cursor) g_object_unref(cursor);
    g_edge_cursor = true;
  } else if (g_edge_cursor) {
    // Back inside: the page sets its own cursor on its next change.
    gdk_window_set_cursor(target, nullptr);
    g_edge_cursor = false;
  }
  return FALSE;
}

gboolean on_press(GtkWidget*, GdkEventButton* event, gpointer window) {
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  GdkWindowEdge edge;
  if (event->button == 1 && hit_edge(GTK_WIDGET(window), event->x, event->y, &edge)) {
    gtk_window_begin_resize_drag(GTK_WINDOW(window), edge, static_cast<gint>(event->button),
                                 static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
    return TRUE;
  }
  App& a = app();
  a.press_button = static_cast<int>(event->button);
  a.press_root_x = event->x_root;
  a.press_root_y = event->y_root;
  return FALSE;
}

gboolean on_release(GtkWidget*, GdkEventButton*, gpointer) {
  g_move_pending = false;
  return FALSE;
}

gboolean on_configure(GtkWidget* window, GdkEvent*, gpointer) {
  if (!maximized_or_fullscreen(window)) {
    WindowState& s = app().state;
    gtk_window_get_size(GTK_WINDOW(window), &s.width, &s.height);
    gtk_window_get_position(GTK_WINDOW(window), &s.x, &s.y);
    s.has_position = true;
  }
  int w = 0, h = 0;
  gtk_window_get_size(GTK_WINDOW(window), &w, &h);
  emit_event("varn://resize", "{\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) + "}");
  return FALSE;
}

gboolean on_window_state(GtkWidget* window, GdkEventWindowState* event, gpointer) {
  WindowState& s = app().state;
  s.maximized = event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED;
  s.fullscreen = event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
  if (event->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) on_configure(window, nullptr, nullptr);
  return FALSE;
}

int member_int(const json::Value& obj, const char* key, int fallback) {
  const json::Value* v = obj.find(key);
  if (!v) return fallback;
  if (auto* u = std::get_if<std::uint64_t>(&v->v)) return *u < 1000000 ? static_cast<int>(*u) : fallback;
  if (auto* i = std::get_if<std::int64_t>(&v->v)) return *i > -1000000 ? static_cast<int>(*i) : fallback;
  return fallback;
}

bool member_bool(const json::Value& obj, const char* key, bool fallback) {
  const json::Value* v = obj.find(key);
  return v && v->is_bool() ? std::get<bool>(v->v) : fallback;
}

std::string state_path(const std::string& dir) { return dir + "/.window-state.json"; }

}  // namespace

void install_window_edges(GtkWidget* window, WebKitWebView* view) {
  gtk_widget_add_events(GTK_WIDGET(view), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(view, "motion-notify-event", G_CALLBACK(on_motion), window);
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_press), window);
  g_signal_connect(view, "button-release-event", G_CALLBACK(on_release), window);
}

void begin_move_drag() {
  if (app().window && app().press_button == 1) g_move_pending = true;
}

void track_window_state(GtkWidget* window) {
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), nullptr);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), nullptr);
}

bool load_window_state(const std::string& dir, WindowState& s) {
  gchar* text = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(state_path(dir).c_str(), &text, &length, nullptr)) return false;
  Result<json::Value> root = json::parse_value(std::string_view(text, length));
  g_free(text);
  const json::Value* m = root.ok() ? root->find(kWindowLabel) : nullptr;
  if (!m || !m->is_object()) return false;
  const int w = member_int(*m, "width", 0), h = member_int(*m, "height", 0);
  // A size too small to use is a damaged file, not a choice.
  if (w < 100 || h < 100) return false;
  s.width = w;
  s.height = h;
  if (m->find("x") && m->find("y")) {
    s.x = member_int(*m, "x", 0);
    s.y = member_int(*m, "y", 0);
    s.has_position = true;
  }
  s.maximized = member_bool(*m, "maximized", false);
  s.fullscreen = member_bool(*m, "fullscreen", false);
  s.visible = member_bool(*m, "visible", true);
  return true;
}

void save_window_state() {
  App& a = app();
  const WindowState& s = a.state;
  const std::string text = std::string("{\"") + kWindowLabel + "\":{\"width\":" + std::to_string(s.width) +
                           ",\"height\":" + std::to_string(s.height) + ",\"x\":" + std::to_string(s.x) +
                           ",\"y\":" + std::to_string(s.y) + ",\"maximized\":" + (s.maximized ? "true" : "false") +
                           ",\"visible\":" + (s.visible ? "true" : "false") +
                           ",\"fullscreen\":" + (s.fullscreen ? "true" : "false") + "}}";
  g_mkdir_with_parents(a.state_dir.c_str(), 0700);
  GError* error = nullptr;
  if (!g_file_set_contents_full(state_path(a.state_dir).c_str(), text.data(), static_cast<gssize>(text.size()),
                                static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                                   G_FILE_SET_CONTENTS_DURABLE),
                                0600, &error)) {
    log_line(std::string("saving the window state failed: ") + error->message);
    g_error_free(error);
  }
}

}  // namespace varn::gtk
