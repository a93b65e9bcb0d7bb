/*
 * Decides which bridge commands a page may run and which URLs it may hand to the opener.
 * resolve_grant expands a literal grant into a map keyed by full command name, and
 * permission_table keeps that one result for all callers. check_command settles the origin first,
 * then denied entries, then allowed ones; check_opener_url walks its glob patterns in the same
 * deny-before-allow order. With the table built here, a plugin command or URL that nothing matches
 * is refused. The two scripts run inside the page and call such commands through the bridge.
 */
#include "manifest/permissions.hpp"

#include <initializer_list>

namespace varn::manifest {
namespace {

// One permission of the grant and the commands it allows.
struct Permission {
  std::string_view module;  // bridge module name ("window" for "core:window")
  // Does not own its elements: they live only as long as the local grant array, so a Permission
  // must not leave resolve_grant.
  std::initializer_list<std::string_view> commands;
};

PermissionTable resolve_grant() {
  // The grant: the core default set (the default set of each core module), six window
  // actions and "allow-is-maximized" on top, and the default sets of the five plugins.
  // The window module's default set and "allow-is-maximized" both allow is_maximized,
  // hence its two entries.
  const Permission grant[] = {
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                "resolve_directory"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"window", {"available_monitors", "current_monitor", "cursor_position", "get_all_windows",
                  "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top",
                  "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen",
                  "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable",
                  "is_visible", "monitor_from_point", "outer_position", "outer_size",
                  "primary_monitor", "scale_factor", "theme", "title"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
               "shell_version", "version"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"resources", {"close"}},
      {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items",
                "new", "popup", "prepend", "remove", "remove_at", "set_accelerator",
                "set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_window_menu",
                "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
                "set_text", "text"}},
      {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
                "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
                "set_visible"}},
      {"window", {"close"}},
      {"window", {"hide"}},
      {"window", {"minimize"}},
      {"window", {"toggle_maximize"}},
      {"window", {"start_dragging"}},
      {"window", {"set_title"}},
      {"window", {"is_maximized"}},
      {"dialog", {"ask", "confirm", "message", "save", "open"}},
      {"opener", {"open_url", "reveal_item_in_dir"}},
      {"process", {"exit", "restart"}},
      {"updater", {"check", "download", "install", "download_and_install"}},
      {"window-state", {"filename", "restore_state", "save_window_state"}},
  };
  PermissionTable table;
  const CommandEntry entry{{std::string(kMainWindow)}, {}, OriginKind::Local, std::nullopt};
  for (const Permission& permission : grant) {
    for (std::string_view command : permission.commands) {
      // {"window", {"minimize"}} gives "plugin:window|minimize", the exact text check_command
      // looks up.
      std::string key = std::string(kPluginPrefix) + std::string(permission.module) + "|" +
                        std::string(command);
      // The first use of a key creates its list and a repeated grant appends to it. Duplicates
      // don't change an answer, because the check stops at the first match.
      table.allowed[std::move(key)].push_back(entry);
    }
  }
  table.module_scopes["opener"] = UrlScope{{"mailto:*", "tel:*", "http://*", "https://*"}, {}};
  return table;
}

// Window labels must be equal, without wildcards, and an entry that lists no window matches
// nothing. The webviews and scope of the entry are not consulted.
bool entry_matches(const CommandEntry& entry, std::string_view window) {
  if (entry.origin != OriginKind::Local) return false;
  for (const std::string& pattern : entry.windows) {
    if (pattern == window) return true;
  }
  return false;
}

}  // namespace

const PermissionTable& permission_table() {
  // Initialised on the first call, even when several threads arrive together, and constant
  // afterwards, so readers need no lock.
  static const PermissionTable table = resolve_grant();
  return table;
}

Result<void> check_command(const PermissionTable& table, std::string_view origin,
                           std::string_view name, std::string_view window) {
  if (origin != kAppOrigin) {
    return make_error("Command " + std::string(name) + " not allowed from origin " +
                      std::string(origin));
  }
  if (!name.starts_with(kPluginPrefix) || table.app_catalogue) return {};
  // Looked up before the allowed entries so that a deny wins when both match. A denied name whose
  // entries are all for other windows still goes on to the allowed list.
  if (auto denied = table.denied.find(name); denied != table.denied.end()) {
    for (const CommandEntry& entry : denied->second) {
      if (entry_matches(entry, window)) {
        return make_error("Command " + std::string(name) + " denied for window " +
                          std::string(window));
      }
    }
  }
  if (auto allowed = table.allowed.find(name); allowed != table.allowed.end()) {
    for (const CommandEntry& entry : allowed->second) {
      if (entry_matches(entry, window)) return {};
    }
  }
  // Reached for an unknown command as well as for one allowed only to other windows; the text is
  // the same for both.
  return make_error("Command " + std::string(name) + " not allowed for window " +
                    std::string(window));
}

bool glob_match(std::string_view pattern, std::string_view text) noexcept {
  // Greedy match with one backtrack point: the last "*" seen.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    // Tested before the literal comparison, so a "*" in the pattern is a wildcard even where the
    // text holds a "*" too.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and the rest of the pattern starts
      // again. "a*bc" on "abbc" first pairs "b" with index 1, fails on "c" at index 2, then
      // retries from index 2 and matches.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up, so only stars may remain in the pattern: "tel:*" accepts "tel:" with
  // nothing after it.
  return p == pattern.size();
}

Result<void> check_opener_url(const PermissionTable& table, std::string_view url) {
  const auto refuse = [&] {
    return make_error("Not allowed to open url " + std::string(url));
  };
  const auto scope = table.module_scopes.find("opener");
  // A table without an opener scope refuses every URL instead of leaving them unrestricted.
  if (scope == table.module_scopes.end()) return refuse();
  for (const std::string& pattern : scope->second.deny) {
    if (glob_match(pattern, url)) return refuse();
  }
  for (const std::string& pattern : scope->second.allow) {
    if (glob_match(pattern, url)) return {};
  }
  return refuse();
}

// An undefined message becomes an empty text, while null becomes "null". alert swallows a failed
// call because it returns nothing a caller could handle; confirm passes the promise on, so callers
// must await it before testing the answer.
const std::string_view kDialogPageScript = R"js((function () {
  const invoke = (cmd, args) => window.__VARN__.invoke(cmd, args);
  window.alert = function (message) {
    invoke('plugin:dialog|message', { message: message === undefined ? '' : String(message) })
      .catch(() => {});
  };
  window.confirm = function (message) {
    return invoke('plugin:dialog|confirm', { message: message === undefined ? '' : String(message) });
  };
})();
)js";

// Takes primary clicks on links with target "_blank", or with Ctrl or Shift held; other links keep
// their normal behaviour because preventDefault comes after all the tests. composedPath also finds
// a link around the clicked element or inside an open shadow tree. The scheme list parallels the
// opener scope in resolve_grant, so a new scheme needs both.
const std::string_view kOpenerPageScript = R"js((function () {
  const invoke = (cmd, args) => window.__VARN__.invoke(cmd, args);
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  // Bubbling phase on the window: every page handler has run, so a cancelled click shows.
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.composedPath().find(
      (node) => node instanceof HTMLAnchorElement && node.hasAttribute('href'));
    if (!anchor || !anchor.href) return;
    if (anchor.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href);
    } catch {
      return;
    }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    invoke('plugin:opener|open_url', { url: url.href }).catch(() => {});
  });
})();
)js";

}  // namespace varn::manifest
