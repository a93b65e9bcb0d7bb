#pragma once
// The tray icon "main" and its context menu. The command layer decides the items
// (commands/tray.hpp); the shell draws them. Main thread only.
#include <string>
#include <vector>

#include "core/result.hpp"

namespace varn::platform {

struct MenuItem {
  std::string id;       // reported back to on_tray_menu_event when the item is chosen
  std::string text;     // shown unchanged
  bool enabled = true;
  bool with_icon = false;  // shows the compiled-in menu icon beside the text
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// Mouse events on the tray icon, as on_tray_icon_event receives them.
enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Pressed, Released };
struct TrayIconEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave };
  Kind kind = Kind::Click;
  MouseButton button = MouseButton::Left;  // Click and DoubleClick only
  ButtonState state = ButtonState::Pressed;  // Click only
};

class Tray {
 public:
  virtual ~Tray() = default;
  // Builds a menu from `items` in this order (no separators, no accelerators) and makes
  // it the tray's menu. On failure the previous menu stays and the error is the
  // platform's display text of the failing operation.
  virtual Result<void> set_menu(const std::vector<MenuItem>& items) = 0;
};

}  // namespace varn::platform
