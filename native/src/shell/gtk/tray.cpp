// Tray icon "main": AppIndicator where a StatusNotifier host listens, otherwise a
// GtkStatusIcon (left click shows the window, right click opens the menu).
#include <libayatana-appindicator/app-indicator.h>

#include "shell/gtk/app.hpp"
#include "shell/gtk/host.hpp"

G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace varn::gtk {
namespace {

AppIndicator* g_indicator = nullptr;
GtkStatusIcon* g_status_icon = nullptr;
GtkWidget* g_menu = nullptr;

bool status_notifier_host_present() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"),
      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 500, nullptr, nullptr);
  bool present = false;
  if (reply) {
    GVariant* inner = nullptr;
    g_variant_get(reply, "(v)", &inner);
    present = g_variant_is_of_type(inner, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(inner);
    g_variant_unref(inner);
    g_variant_unref(reply);
  }
  g_object_unref(bus);
  return present;
}

void on_item(GtkMenuItem*, gpointer id) { host_tray_menu(static_cast<const char*>(id)); }

GtkWidget* build_menu(const std::string& minimize_label, const std::string& quit_label) {
  GtkWidget* menu = gtk_menu_new();
  GtkWidget* label = gtk_image_menu_item_new_with_label(kProductName);
  GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(app().window));
  if (icon) {
    gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(label), gtk_image_new_from_pixbuf(icon));
    gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(label), TRUE);
  }
  // AppIndicator reports no click on the icon: there the first item brings the window back.
  gtk_widget_set_sensitive(label, g_indicator != nullptr);
  g_signal_connect(label, "activate", G_CALLBACK(on_item), const_cast<char*>("app_label"));
  GtkWidget* minimize = gtk_menu_item_new_with_label(minimize_label.c_str());
  g_signal_connect(minimize, "activate", G_CALLBACK(on_item), const_cast<char*>("minimize"));
  GtkWidget* quit = gtk_menu_item_new_with_label(quit_label.c_str());
  g_signal_connect(quit, "activate", G_CALLBACK(on_item), const_cast<char*>("quit"));
  for (GtkWidget* item : {label, minimize, quit}) gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  gtk_widget_show_all(menu);
  if (g_indicator) app_indicator_set_secondary_activate_target(g_indicator, label);
  return menu;
}

gboolean on_icon_button(GtkStatusIcon*, GdkEventButton* event, gpointer) {
  // Press and release each count, as the tray rule says; the second changes nothing.
  if (event->button == 1) host_tray_left_click();
  return FALSE;
}

void on_popup(GtkStatusIcon*, guint, guint, gpointer) {
  if (g_menu) gtk_menu_popup_at_pointer(GTK_MENU(g_menu), nullptr);
}

std::string write_icon_file() {
  const std::string dir = app().state_dir + "/tray";
  g_mkdir_with_parents(dir.c_str(), 0700);
  GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(app().window));
  if (icon) gdk_pixbuf_save(icon, (dir + "/varn-tray.png").c_str(), "png", nullptr, nullptr);
  return dir;
}

}  // namespace

bool setup_tray() {
  App& a = app();
  if (!gtk_window_get_icon(GTK_WINDOW(a.window))) return false;
  if (status_notifier_host_present()) {
    const std::string dir = write_icon_file();
    g_indicator = app_indicator_new_with_path("varn-main", "varn-tray", APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                             dir.c_str());
    app_indicator_set_status(g_indicator, APP_INDICATOR_STATUS_ACTIVE);
    g_menu = build_menu("Minimize", "Quit");
    app_indicator_set_menu(g_indicator, GTK_MENU(g_menu));
    a.tray_visible = true;
    return true;
  }
  g_status_icon = gtk_status_icon_new_from_pixbuf(gtk_window_get_icon(GTK_WINDOW(a.window)));
  g_menu = build_menu("Minimize", "Quit");
  g_signal_connect(g_status_icon, "button-press-event", G_CALLBACK(on_icon_button), nullptr);
  g_signal_connect(g_status_icon, "button-release-event", G_CALLBACK(on_icon_button), nullptr);
  g_signal_connect(g_status_icon, "popup-menu", G_CALLBACK(on_popup), nullptr);
  return true;
}

bool tray_shown() {
  if (g_indicator) return true;
  return g_status_icon && gtk_status_icon_is_embedded(g_status_icon);
}

Result<void> set_tray_menu(const std::string& minimize_label, const std::string& quit_label) {
  if (!g_indicator && !g_status_icon) return {};
  GtkWidget* menu = build_menu(minimize_label, quit_label);
  if (g_indicator) app_indicator_set_menu(g_indicator, GTK_MENU(menu));
  if (g_menu) gtk_widget_destroy(g_menu);
  g_menu = menu;
  return {};
}

}  // namespace varn::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
