#pragma once
// What the web interface may call. Own commands (bare names) pass without a grant but
// only from the application's own origin; "plugin:" commands need an entry in the
// resolved permission table below, which holds one grant: window "main", local pages.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace varn::manifest {

// The origin of every page the application serves itself (the one place it is written).
inline constexpr char kAppOriginText[] = "varn://localhost";
inline constexpr std::string_view kAppOrigin = kAppOriginText;
inline constexpr std::string_view kMainWindow = "main";
inline constexpr std::string_view kPluginPrefix = "plugin:";

enum class OriginKind { Local, Remote };

struct CommandEntry {
  std::vector<std::string> windows;   // label patterns, matched exactly
  std::vector<std::string> webviews;  // always empty: the grant matches by window alone
  OriginKind origin = OriginKind::Local;
  std::optional<std::size_t> scope;  // never set: no command has a scope of its own
  friend bool operator==(const CommandEntry&, const CommandEntry&) = default;
};

struct UrlScope {
  std::vector<std::string> allow;  // "url" patterns; "*" stands for any run of characters
  std::vector<std::string> deny;
};

struct PermissionTable {
  // Bridge name ("plugin:window|minimize") to its entries, keys in byte order.
  std::map<std::string, std::vector<CommandEntry>, std::less<>> allowed;
  std::map<std::string, std::vector<CommandEntry>, std::less<>> denied;
  std::map<std::string, UrlScope, std::less<>> module_scopes;  // "opener" only
  // False: the application declares no permissions for its own commands, so they are
  // not checked against the table.
  bool app_catalogue = false;
};

// The table resolved from the application's one grant (built once, shared).
const PermissionTable& permission_table();

// Whether one call may go on, before anything looks at its arguments.
Result<void> check_command(const PermissionTable& table, std::string_view origin,
                           std::string_view name, std::string_view window = kMainWindow);
inline Result<void> check_command(std::string_view origin, std::string_view name,
                                  std::string_view window = kMainWindow) {
  return check_command(permission_table(), origin, name, window);
}

// Whether "plugin:opener|open_url" may open `url`: one allow pattern and no deny
// pattern of the opener's scope must match it.
Result<void> check_opener_url(const PermissionTable& table, std::string_view url);
inline Result<void> check_opener_url(std::string_view url) {
  return check_opener_url(permission_table(), url);
}

// "*" matches any run of characters, everything else itself.
bool glob_match(std::string_view pattern, std::string_view text) noexcept;

// Scripts the shell injects into every page of the window, after its bridge script:
// both call the bridge through window.__VARN__.invoke(name, args), a promise of the answer.
// alert(message): a native message box through "plugin:dialog|message" {message},
// returning at once. confirm(message): a promise of the answer of
// "plugin:dialog|confirm" {message}.
extern const std::string_view kDialogPageScript;
// Hands qualifying link clicks to "plugin:opener|open_url" {url} instead of following them.
extern const std::string_view kOpenerPageScript;

}  // namespace varn::manifest
