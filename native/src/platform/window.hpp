#pragma once
// A top-level window of the application, reached by its label. Main thread only.
// Every operation reports the platform's failure as its display text; the callers in the
// command layer ignore those failures where the behaviour asks for it.
#include <string>

#include "core/result.hpp"

namespace varn::platform {

class Window {
 public:
  virtual ~Window() = default;
  virtual std::string label() const = 0;
  virtual Result<void> show() = 0;        // maps the window (also out of the tray)
  virtual Result<void> hide() = 0;        // leaves the screen; the application keeps running
  virtual Result<void> unminimize() = 0;  // restores an iconified window
  virtual Result<void> set_focus() = 0;   // raises the window and gives it the keyboard focus
};

}  // namespace varn::platform
