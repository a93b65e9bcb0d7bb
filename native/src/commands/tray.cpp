/*
 * Builds the tray's menu and turns its events into actions on the window and the tray, both named
 * "main". The item ids given in tray_menu are the strings on_tray_menu_event compares, so the two
 * must change together. A relabel replaces the whole menu rather than editing its items.
 */
#include "commands/tray.hpp"

#include <utility>

#include "platform/window.hpp"

namespace varn {

std::vector<platform::MenuItem> tray_menu(std::string minimize_label, std::string quit_label) {
  return {
      {"app_label", "Varn", false, true},
      {"minimize", std::move(minimize_label), true, false},
      {"quit", std::move(quit_label), true, false},
  };
}

namespace {

void bring_back_main(platform::AppHandle& app) {
  platform::Window* window = app.window("main");
  // Without a window "main" there is nothing to bring back, and the event is dropped.
  if (window == nullptr) return;
  (void)window->show();
  (void)window->unminimize();
  (void)window->set_focus();
}

}  // namespace

void on_tray_menu_event(platform::AppHandle& app, std::string_view id, ProcessFlags& flags) {
  if (id == "quit") {
    // The flag comes before the request, so the run-event callback lets it through.
    ProcessFlags::set(flags.FORCE_QUIT);
    app.request_exit(0);
  } else if (id == "minimize") {
    if (platform::Window* window = app.window("main")) (void)window->hide();
  } else if (id == "app_label") {
    // Only choosable where the tray reports no left click (AppIndicator enables it).
    bring_back_main(app);
  }
}

void on_tray_icon_event(platform::AppHandle& app, const platform::TrayIconEvent& event) {
  if (event.kind != platform::TrayIconEvent::Kind::Click || event.button != platform::MouseButton::Left) return;
  bring_back_main(app);
}

Result<void> set_tray_label(platform::AppHandle& app, std::string minimize_label, std::string quit_label) {
  platform::Tray* tray = app.tray("main");
  // A missing tray counts as success, so an error can only come from set_menu.
  if (tray == nullptr) return {};
  return tray->set_menu(tray_menu(std::move(minimize_label), std::move(quit_label)));
}

}  // namespace varn
