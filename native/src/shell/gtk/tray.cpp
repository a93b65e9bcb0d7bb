// Tray icon "main": AppIndicator where a StatusNotifier host listens, otherwise a
// GtkStatusIcon (left click shows the window, right click opens the menu).
#include <libayatana-appindicator/app-indicator.h>

#include "manifest/app_context.hpp"
#include "shell/gtk/shell.hpp"

// GtkStatusIcon and GtkImageMenuItem are deprecated in GTK 3, so the warnings are silenced up to
// the matching macro at the end.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace varn::gtk {
namespace {

// A missing session bus, a failed call or a reply of another type all count as no host, which
// leads setup_tray to the GtkStatusIcon.
bool status_notifier_host_present() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  // This blocks the calling thread, for at most 500 ms once the bus is connected.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"),
      G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 500, nullptr, nullptr);
  bool present = false;
  if (reply) {
    GVariant* inner = nullptr;
    g_variant_get(reply, "(v)", &inner);
    // The type is tested first because g_variant_get_boolean is only valid on a boolean.
    present = g_variant_is_of_type(inner, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(inner);
    g_variant_unref(inner);
    g_variant_unref(reply);
  }
  g_object_unref(bus);
  return present;
}

// Returns a new reference the caller must release, or null when decoding fails.
GdkPixbuf* menu_icon() {
  // Decoded each time a menu is built, as the tray asks.
  const std::string_view png = manifest::menu_icon_png();
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  GdkPixbuf* out = nullptr;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    // The loader owns the full-size picture and it goes with the loader; the scaled copy is a
    // separate object that survives it.
    if (GdkPixbuf* full = gdk_pixbuf_loader_get_pixbuf(loader))
      out = gdk_pixbuf_scale_simple(full, 16, 16, GDK_INTERP_BILINEAR);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return out;
}

}  // namespace

void Shell::on_menu_item(GtkMenuItem* item) {
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "varn-id"));
  if (!id) return;
  // AppIndicator reports no click on the icon: there the first item brings the window back.
  if (indicator_ && g_strcmp0(id, "app_label") == 0) {
    wiring_.tray_icon(platform::TrayIconEvent{});
    return;
  }
  wiring_.tray_menu(id);
}

// The icon is decoded at most once, and before any widget exists, so the error return has nothing
// to clean up. Every item with an icon shares that one pixbuf.
Result<GtkWidget*> Shell::build_menu(const std::vector<platform::MenuItem>& items) {
  GdkPixbuf* icon = nullptr;
  for (const auto& item : items)
    if (item.with_icon && !icon && !(icon = menu_icon())) return Error{"the menu icon could not be decoded"};
  GtkWidget* menu = gtk_menu_new();
  for (const auto& item : items) {
    GtkWidget* widget = gtk_image_menu_item_new_with_label(item.text.c_str());
    if (item.with_icon) {
      gtk_image_menu_item_set_image(GTK_IMAGE_MENU_ITEM(widget), gtk_image_new_from_pixbuf(icon));
      gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(widget), TRUE);
    }
    const bool app_label = item.id == "app_label";
    // With an indicator, "app_label" stays clickable even when the item is marked disabled,
    // because on_menu_item uses it in place of a click on the icon.
    gtk_widget_set_sensitive(widget, item.enabled || (app_label && indicator_));
    // The widget keeps its own copy of the id, freed along with it, so the items may go away once
    // the menu is built.
    g_object_set_data_full(G_OBJECT(widget), "varn-id", g_strdup(item.id.c_str()), g_free);
    g_signal_connect(widget, "activate", G_CALLBACK(+[](GtkMenuItem* activated, gpointer self) {
                       static_cast<Shell*>(self)->on_menu_item(activated);
                     }),
                     this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), widget);
  }
  // Each image widget holds its own reference, so this one is no longer needed.
  if (icon) g_object_unref(icon);
  gtk_widget_show_all(menu);
  return menu;
}

namespace {

// Buttons other than 1 and 3 are reported as Middle. A double click yields Kind::DoubleClick with
// state Pressed, in addition to the ordinary Click events GDK sends for its single presses and
// releases.
platform::TrayIconEvent icon_event(const GdkEventButton* event) {
  platform::TrayIconEvent e;
  e.kind = event->type == GDK_2BUTTON_PRESS ? platform::TrayIconEvent::Kind::DoubleClick : platform::TrayIconEvent::Kind::Click;
  e.button = event->button == 1 ? platform::MouseButton::Left
             : event->button == 3 ? platform::MouseButton::Right
                                  : platform::MouseButton::Middle;
  e.state = event->type == GDK_BUTTON_RELEASE ? platform::ButtonState::Released : platform::ButtonState::Pressed;
  return e;
}

}  // namespace

// The indicator looks its icon up by name in a directory, so the window icon has to exist as a
// file. The file name without ".png" must match the icon name setup_tray passes.
std::string Shell::write_tray_icon_file() {
  std::string dir = state_dir_ + "/tray";
  g_mkdir_with_parents(dir.c_str(), 0700);
  GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(window_));
  if (icon) gdk_pixbuf_save(icon, (dir + "/varn-tray.png").c_str(), "png", nullptr, nullptr);
  return dir;
}

// Needs window_ with its icon set and wiring_ filled in beforehand. The result is false when there
// is no icon or the first menu cannot be built.
bool Shell::setup_tray() {
  GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(window_));
  if (!icon) return false;
  if (status_notifier_host_present()) {
    const std::string dir = write_tray_icon_file();
    AppIndicator* indicator = app_indicator_new_with_path("varn-main", "varn-tray",
                                                          APP_INDICATOR_CATEGORY_APPLICATION_STATUS, dir.c_str());
    app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
    indicator_ = G_OBJECT(indicator);
  } else {
    status_icon_ = gtk_status_icon_new_from_pixbuf(icon);
    auto on_button = +[](GtkStatusIcon*, GdkEventButton* event, gpointer self) -> gboolean {
      static_cast<Shell*>(self)->wiring_.tray_icon(icon_event(event));
      // FALSE marks the event as unhandled, so GtkStatusIcon goes on to emit "popup-menu" for a
      // right click.
      return FALSE;
    };
    g_signal_connect(status_icon_, "button-press-event", G_CALLBACK(on_button), this);
    g_signal_connect(status_icon_, "button-release-event", G_CALLBACK(on_button), this);
    g_signal_connect(status_icon_, "popup-menu", G_CALLBACK(+[](GtkStatusIcon*, guint, guint, gpointer self) {
                       auto* shell = static_cast<Shell*>(self);
                       // menu_ is still null until the first set_tray_menu succeeds.
                       if (shell->menu_) gtk_menu_popup_at_pointer(GTK_MENU(shell->menu_), nullptr);
                     }),
                     this);
  }
  return set_tray_menu(wiring_.initial_tray_menu()).ok();
}

bool Shell::tray_exists() const { return indicator_ || status_icon_; }

// Differs from tray_exists: a GtkStatusIcon can exist while no tray area has embedded it, and then
// the user sees nothing.
bool Shell::tray_shown() const {
  if (indicator_) return true;
  return status_icon_ && gtk_status_icon_is_embedded(status_icon_);
}

// Without a tray this succeeds and does nothing. The new menu is built before the old one is
// touched, so after an error the previous menu stays in use.
Result<void> Shell::set_tray_menu(const std::vector<platform::MenuItem>& items) {
  if (!tray_exists()) return {};
  Result<GtkWidget*> menu = build_menu(items);
  if (!menu.ok()) return Error{menu.error()};
  if (indicator_) {
    // The indicator keeps the menu and lets the previous one go.
    AppIndicator* indicator = APP_INDICATOR(indicator_);
    app_indicator_set_menu(indicator, GTK_MENU(*menu));
    GList* children = gtk_container_get_children(GTK_CONTAINER(*menu));
    // A secondary activation of the indicator, usually a middle click, triggers the first item.
    // The list is a copy to free, but its widgets still belong to the menu.
    if (children) app_indicator_set_secondary_activate_target(indicator, GTK_WIDGET(children->data));
    g_list_free(children);
  } else if (menu_) {
    // Only the GtkStatusIcon case destroys the old menu here, since no indicator manages it.
    gtk_widget_destroy(menu_);
  }
  menu_ = *menu;
  return {};
}

}  // namespace varn::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
