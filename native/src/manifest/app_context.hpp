#pragma once
// The application's fixed description: identity, the window "main", the update feed,
// the permission table and the embedded web interface. Everything is settled at build
// time; nothing is read at run time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manifest/assets.hpp"
#include "manifest/permissions.hpp"

namespace varn::manifest {

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  friend bool operator==(const SemVer&, const SemVer&) = default;
};

// "MAJOR.MINOR.PATCH" with plain decimal parts; nullopt for anything else.
std::optional<SemVer> parse_semver(std::string_view text) noexcept;

// The window record. Options the application leaves unset stay unset (no position,
// no size limits); the shell's defaults apply to the rest.
struct WindowConfig {
  std::string label = "main";
  std::string url = "index.html";
  std::string title = "Varn";
  double width = 1480;
  double height = 980;
  bool decorations = false;

  bool create = true, visible = true, focus = true, focusable = true, resizable = true,
       maximizable = true, minimizable = true, closable = true, shadow = true,
       drag_drop_enabled = true;
  bool center = false, fullscreen = false, maximized = false, transparent = false,
       always_on_top = false, always_on_bottom = false, visible_on_all_workspaces = false,
       content_protected = false, skip_taskbar = false, incognito = false,
       zoom_hotkeys_enabled = false, browser_extensions_enabled = false, use_https_scheme = false;
  std::optional<double> x, y, min_width, min_height, max_width, max_height;
  std::string scroll_bar_style = "default";
};

struct UpdaterConfig {
  // Address templates; the updater fills {{target}}, {{arch}} and {{current_version}}.
  std::vector<std::string> endpoints;
  // Base64 of the two-line minisign public key text.
  std::string pubkey;
  std::string windows_install_mode = "passive";
};

// This build's feed target: "linux" / "windows" and the processor architecture.
std::string_view update_target() noexcept;
std::string_view update_arch() noexcept;
// The endpoint template with its three placeholders filled.
std::string expand_update_endpoint(std::string_view endpoint, std::string_view current_version);

struct ContextConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  std::optional<std::string> content_security_policy;  // none is configured
  std::string dev_url;                                 // used by development runs only
  std::string frontend_dist;                           // relative to the native project folder
  std::vector<std::string> bundle_icons;
  UpdaterConfig updater;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string package_name;
  std::string authors;  // unused placeholders
  std::string description;
};

inline constexpr int kWindowIconSize = 32;

struct AppContext {
  ContextConfig config;
  PackageInfo package;
  // 32 x 32 RGBA, rows from the top: the first image of "icons/icon.ico".
  std::string_view default_window_icon;
  PermissionTable permissions;
  std::shared_ptr<const AssetCatalogue> assets;
};

AppContext build_app_context(AssetCatalogue assets);

// Compiled-in images: the window icon as RGBA pixels and the tray menu's PNG.
std::string_view default_window_icon_rgba() noexcept;
std::string_view menu_icon_png() noexcept;

}  // namespace varn::manifest
