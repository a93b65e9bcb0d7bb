#pragma once
// The running application as the platform-free layers see it. The GTK shell implements
// it (shell/gtk/); tests use fakes. It is shared: a watchdog, the OAuth listener and the
// folder watcher each keep a copy (std::shared_ptr) on their own thread.
#include <memory>
#include <string_view>

#include "core/events.hpp"

namespace varn::platform {

class Window;
class Tray;
class SaveDialogRegistry;

class AppHandle : public EventSink {
 public:
  // emit(name, payload_json) comes from EventSink: it delivers a named event with a JSON
  // payload to every listener of the web interface. Callable from any thread; the shell
  // posts to its main loop first.

  // Posts an exit request with `code` to the event loop. Callable from any thread. The
  // loop asks `on_exit_requested` (commands/close.hpp) whether to cancel it; when it is
  // not cancelled, the shell runs its exit steps and ends the process with `code`. When
  // the request cannot be posted, the shell ends the process with `code` at once.
  virtual void request_exit(int code) = 0;

  // Restarts the application: the normal exit steps, then the executable recorded at
  // start is run again with the original arguments. Never cancelled.
  virtual void request_restart() = 0;

  // The window with this label ("main" is the only one), or null. Main thread only.
  virtual Window* window(std::string_view label) = 0;

  // The tray icon with this id ("main" is the only one), or null. Main thread only.
  virtual Tray* tray(std::string_view id) = 0;

  // Paths the native save dialog returned during this run of the application.
  virtual SaveDialogRegistry& save_dialogs() = 0;
};

using AppHandlePtr = std::shared_ptr<AppHandle>;

}  // namespace varn::platform
