// The application handle, window and tray as the command layer sees them. Commands run
// on the command thread, so every operation that touches GTK runs on the main loop.
#include "platform/app_handle.hpp"
#include "platform/dialogs.hpp"
#include "shell/gtk/app.hpp"
#include "shell/gtk/host.hpp"
#include "platform/tray.hpp"
#include "platform/window.hpp"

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

class MainWindow final : public platform::Window {
 public:
  std::string label() const override { return kWindowLabel; }
  Result<void> show() override { return on_main(show_window); }
  Result<void> hide() override { return on_main(hide_window); }
  Result<void> unminimize() override { return on_main(unminimize_window); }
  Result<void> set_focus() override { return on_main(focus_window); }
};

class MainTray final : public platform::Tray {
 public:
  Result<void> set_menu(const std::vector<platform::MenuItem>& items) override {
    Result<void> result;
    run_on_main([&] { result = set_tray_menu(items); });
    return result;
  }
};

class GtkAppHandle final : public platform::AppHandle {
 public:
  Result<void> emit(std::string_view name, std::string_view payload_json) override {
    emit_event(name, std::string(payload_json));
    return {};
  }
  void request_exit(int code) override { gtk::request_exit(code); }
  void request_restart() override { gtk::request_restart(); }
  platform::Window* window(std::string_view label) override {
    return label == kWindowLabel ? &window_ : nullptr;
  }
  platform::Tray* tray(std::string_view id) override { return id == "main" && tray_exists() ? &tray_ : nullptr; }
  platform::SaveDialogRegistry& save_dialogs() override { return saved_; }

 private:
  MainWindow window_;
  MainTray tray_;
  platform::SaveDialogRegistry saved_;
};

}  // namespace

platform::AppHandlePtr host_app() {
  // Shared by detached threads (watchdogs, listener, watcher): never destroyed.
  static auto* handle = new platform::AppHandlePtr(std::make_shared<GtkAppHandle>());
  return *handle;
}

}  // namespace varn::gtk
