// The application handle, window and tray as the command layer sees them. Commands run
// on the command thread, so every operation that touches GTK runs on the main loop.
#include "shell/app_handle.hpp"
#include "shell/dialogs.hpp"
#include "shell/gtk/app.hpp"
#include "shell/gtk/host.hpp"
#include "shell/tray.hpp"
#include "shell/window.hpp"

namespace varn::gtk {
namespace {

Result<void> on_main(void (*op)()) {
  bool present = false;
  run_on_main([&] {
    present = app().window != nullptr;
    if (present) op();
  });
  if (!present) return Error{"window not found"};
  return {};
}

class MainWindow final : public shell::Window {
 public:
  std::string label() const override { return kWindowLabel; }
  Result<void> show() override { return on_main(show_window); }
  Result<void> hide() override { return on_main(hide_window); }
  Result<void> unminimize() override { return on_main(unminimize_window); }
  Result<void> set_focus() override { return on_main(focus_window); }
};

class MainTray final : public shell::Tray {
 public:
  Result<void> set_menu(const std::vector<shell::MenuItem>& items) override {
    Result<void> result;
    run_on_main([&] { result = set_tray_menu(items); });
    return result;
  }
};

class GtkAppHandle final : public shell::AppHandle {
 public:
  Result<void> emit(std::string_view name, std::string_view payload_json) override {
    emit_event(name, std::string(payload_json));
    return {};
  }
  void request_exit(int code) override { gtk::request_exit(code); }
  void request_restart() override { gtk::request_restart(); }
  shell::Window* window(std::string_view label) override {
    return label == kWindowLabel ? &window_ : nullptr;
  }
  shell::Tray* tray(std::string_view id) override { return id == "main" && tray_exists() ? &tray_ : nullptr; }
  shell::SaveDialogRegistry& save_dialogs() override { return saved_; }

 private:
  MainWindow window_;
  MainTray tray_;
  shell::SaveDialogRegistry saved_;
};

}  // namespace

shell::AppHandlePtr host_app() {
  // Shared by detached threads (watchdogs, listener, watcher): never destroyed.
  static auto* handle = new shell::AppHandlePtr(std::make_shared<GtkAppHandle>());
  return *handle;
}

}  // namespace varn::gtk
