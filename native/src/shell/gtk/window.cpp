// The undecorated window's own edges and title-bar drag, its operations, and its saved geometry.
#include "core/log.hpp"
#include "shell/gtk/shell.hpp"

namespace varn::gtk {
namespace {

constexpr int kEdge = 5;  // pixels of the window's border that resize it

bool maximized_or_fullscreen(GtkWidget* window) {
  // A window not yet realized has no GdkWindow and counts as neither.
  GdkWindow* w = gtk_widget_get_window(window);
  return w && (gdk_window_get_state(w) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN));
}

// Which edge, if any, lies under a point of the window.
bool hit_edge(GtkWidget* window, double x, double y, GdkWindowEdge* edge) {
  // A maximized or fullscreen window has no border to pull, so clicks at the screen's rim go to
  // the page.
  if (maximized_or_fullscreen(window)) return false;
  const int w = gtk_widget_get_allocated_width(window);
  const int h = gtk_widget_get_allocated_height(window);
  // In a window 800 wide, x from 0 up to but not including 5 is left, and x from 795 on is right.
  const bool left = x < kEdge, right = x >= w - kEdge, top = y < kEdge, bottom = y >= h - kEdge;
  // Corners come first: the point (2, 3) is both top and left, and testing the sides first would
  // make it plain north. *edge is written only when the result is true.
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
    // Stands for GDK_WINDOW_EDGE_EAST, the one edge without a case, and gives the compiler a
    // return on each path.
    default: return "e-resize";
  }
}

}  // namespace

void Shell::show_window() {
  if (!window_) return;
  state_.visible = true;
  gtk_widget_show(window_);
}

void Shell::hide_window() {
  if (!window_) return;
  // Without a tray icon state_.visible stays as it was, so an iconified window is not recorded as
  // hidden.
  if (!tray_shown()) {
    // Nowhere to come back from: iconify so the window stays reachable.
    gtk_window_iconify(GTK_WINDOW(window_));
    return;
  }
  state_.visible = false;
  gtk_widget_hide(window_);
}

void Shell::unminimize_window() {
  if (window_) gtk_window_deiconify(GTK_WINDOW(window_));
}

void Shell::focus_window() {
  if (window_) gtk_window_present(GTK_WINDOW(window_));
}

bool Shell::window_maximized() const {
  if (!window_) return false;
  // Asks GDK for the state at this moment rather than reading state_.maximized, which changes only
  // when the window-state event arrives.
  GdkWindow* w = gtk_widget_get_window(window_);
  return w && (gdk_window_get_state(w) & GDK_WINDOW_STATE_MAXIMIZED);
}

gboolean Shell::on_motion(GtkWidget* view, GdkEventMotion* event) {
  // Second half of the title-bar drag that begin_move_drag only announces. The move starts once
  // the pointer has travelled past GTK's drag threshold from the press point, so a mere click or
  // double click stays with the page.
  if (move_pending_) {
    // The button is already up, so a release that never reached the view cannot leave a move
    // waiting for the next motion.
    if (!(event->state & GDK_BUTTON1_MASK)) {
      move_pending_ = false;
    } else if (gtk_drag_check_threshold(view, static_cast<gint>(press_root_x_), static_cast<gint>(press_root_y_),
                                        static_cast<gint>(event->x_root), static_cast<gint>(event->y_root))) {
      // Cleared before the move begins: the window manager then takes over the pointer, and the
      // release may not come back to this view.
      move_pending_ = false;
      gtk_window_begin_move_drag(GTK_WINDOW(window_), press_button_, static_cast<gint>(press_root_x_),
                                 static_cast<gint>(press_root_y_), event->time);
      return FALSE;
    }
  }
  GdkWindowEdge edge;
  GdkWindow* target = gtk_widget_get_window(view);
  if (hit_edge(window_, event->x, event->y, &edge)) {
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(target), cursor_name(edge));
    gdk_window_set_cursor(target, cursor);
    if (cursor) g_object_unref(cursor);
    // Remembers that the cursor shown is ours. The reset below then happens once, on leaving the
    // border; without the flag each motion would wipe out the page's own cursor.
    edge_cursor_ = true;
  } else if (edge_cursor_) {
    // Back inside: the page sets its own cursor on its next change.
    gdk_window_set_cursor(target, nullptr);
    edge_cursor_ = false;
  }
  return FALSE;
}

gboolean Shell::on_press(GdkEventButton* event) {
  // GDK sends extra events of other types for double and triple clicks; only the plain press
  // counts here.
  if (event->type != GDK_BUTTON_PRESS) return FALSE;
  GdkWindowEdge edge;
  if (event->button == 1 && hit_edge(window_, event->x, event->y, &edge)) {
    gtk_window_begin_resize_drag(GTK_WINDOW(window_), edge, static_cast<gint>(event->button),
                                 static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
    // TRUE keeps the press from the page, which would otherwise react to a click on the border.
    // The press fields below stay untouched in that case.
    return TRUE;
  }
  // Kept for begin_move_drag and on_motion, which run after this event is gone. FALSE lets the
  // page see the press, and it is the page's answer to it that may ask for a move.
  press_button_ = static_cast<int>(event->button);
  press_root_x_ = event->x_root;
  press_root_y_ = event->y_root;
  return FALSE;
}

gboolean Shell::on_configure(GtkWidget* window) {
  // The saved geometry is that of the normal window, so leaving the maximized state can bring back
  // the old size; recording here while maximized would overwrite it. The resize event below goes
  // out in both cases, with the size of the moment.
  if (!maximized_or_fullscreen(window)) {
    gtk_window_get_size(GTK_WINDOW(window), &state_.width, &state_.height);
    gtk_window_get_position(GTK_WINDOW(window), &state_.x, &state_.y);
    state_.has_position = true;
  }
  int w = 0, h = 0;
  gtk_window_get_size(GTK_WINDOW(window), &w, &h);
  (void)emit("varn://resize", "{\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) + "}");
  return FALSE;
}

gboolean Shell::on_window_state(GtkWidget* window, GdkEventWindowState* event) {
  state_.maximized = event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED;
  state_.fullscreen = event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
  // Only a change of these two flags matters; focus or iconify changes would otherwise send the
  // page needless resize events.
  if (event->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) on_configure(window);
  return FALSE;
}

void Shell::install_window_edges() {
  // GDK delivers only the kinds of events asked for in the widget's mask.
  gtk_widget_add_events(GTK_WIDGET(view_), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast. The
  // Shell travels as user data, so it must outlive the view's signals.
  g_signal_connect(view_, "motion-notify-event", G_CALLBACK(+[](GtkWidget* view, GdkEventMotion* event, gpointer self) {
                     return static_cast<Shell*>(self)->on_motion(view, event);
                   }),
                   this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, gpointer self) {
                     return static_cast<Shell*>(self)->on_press(event);
                   }),
                   this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton*, gpointer self) -> gboolean {
                     static_cast<Shell*>(self)->move_pending_ = false;
                     return FALSE;
                   }),
                   this);
}

void Shell::begin_move_drag() {
  // Only the primary button moves the window. This arms the move and leaves its start to
  // on_motion.
  if (window_ && press_button_ == 1) move_pending_ = true;
}

void Shell::track_window_state() {
  g_signal_connect(window_, "configure-event", G_CALLBACK(+[](GtkWidget* window, GdkEvent*, gpointer self) {
                     return static_cast<Shell*>(self)->on_configure(window);
                   }),
                   this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(+[](GtkWidget* window, GdkEventWindowState* event, gpointer self) {
                     return static_cast<Shell*>(self)->on_window_state(window, event);
                   }),
                   this);
}

void Shell::save_window_state() {
  // A failure is logged and goes no further; losing the geometry must not stop the caller.
  if (auto error = settings::save_window_state(state_)) log_line("saving the window state failed: " + *error);
}

}  // namespace varn::gtk
