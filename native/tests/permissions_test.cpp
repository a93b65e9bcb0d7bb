/*
 * Pins who may call what: the table of granted commands, the check of a call's origin, window and
 * name, and the list of addresses that may be opened outside. The table tests count and compare
 * the built-in grants, then add deny entries to copies to see them take precedence. The page
 * script tests run the scripts under Node against a small imitation of a browser window and
 * compare what they send over the bridge; without Node they are skipped. An address thus meets two
 * filters, one in the page script and one in the opener check.
 */
#include "manifest/permissions.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "manifest_support.hpp"

using namespace varn::manifest;

using varn::test::run;

namespace {

// One call and its outcome; the first three fields follow the argument order of check_command.
struct CallCase {
  std::string origin, name, window, error;  // error empty: the call goes on
};

// Runs a page script under Node with a window stand-in whose bridge records its calls;
// `driver` acts on the page and prints what the test compares.
std::string run_page_script(std::string_view script, const std::string& driver) {
  const std::string harness = R"js(
const calls = [];
const listeners = {};
globalThis.window = globalThis;
window.__VARN__ = { invoke: (cmd, args) => { calls.push(cmd + ' ' + JSON.stringify(args)); return Promise.resolve('answer'); } };
window.addEventListener = (type, fn) => { listeners[type] = fn; };
class Element { constructor(tag) { this.tagName = tag; } }
class HTMLAnchorElement extends Element {
  constructor(href, target) { super('A'); this.raw = href; this.target = target; }
  hasAttribute(name) { return name === 'href' && this.raw !== null; }
  get href() { return this.raw === null ? '' : new URL(this.raw, 'varn://localhost/stats').href; }
}
globalThis.HTMLAnchorElement = HTMLAnchorElement;
function click(href, target, init) {
  const anchor = new HTMLAnchorElement(href, target);
  const event = Object.assign({ button: 0, metaKey: false, altKey: false, ctrlKey: false,
    shiftKey: false, defaultPrevented: false }, init);
  event.composedPath = () => [new Element('SPAN'), anchor, new Element('BODY'), window];
  event.preventDefault = () => { event.defaultPrevented = true; };
  calls.length = 0;
  listeners.click(event);
  return (event.defaultPrevented && !init.defaultPrevented ? 'prevented ' : 'left ') + calls.join(';');
}
)js";
  const auto dir = std::filesystem::temp_directory_path();
  // The process id keeps test processes running at the same time from overwriting each other's
  // script.
  const auto path = dir / ("varn-page-script-" + std::to_string(::getpid()) + ".js");
  // The harness comes first because the script registers its handlers on that window as it loads.
  // The unnamed stream is closed at the end of this statement, so the file is complete before Node
  // reads it.
  std::ofstream(path) << harness << script << "\n" << driver;
  // Error output is merged in, so an exception in the script appears in the failed comparison.
  std::string out = run("node '" + path.string() + "' 2>&1");
  std::filesystem::remove(path);
  return out;
}

// Without Node the shell's complaint is discarded and standard output is empty, which gives false.
bool have_node() { return !run("node --version 2>/dev/null").empty(); }

}  // namespace

TEST(PermissionTable, IsTheResolvedGrant) {
  const PermissionTable& table = permission_table();
  // 110 names but 111 entries further down: is_maximized is listed twice, every other name once.
  EXPECT_EQ(table.allowed.size(), 110u);
  std::size_t entries = 0;
  std::map<std::string, std::size_t> per_module;
  // The same grant is expected everywhere: main window, local origin, and nothing in the two
  // remaining fields.
  const CommandEntry expected{{"main"}, {}, OriginKind::Local, std::nullopt};
  for (const auto& [name, list] : table.allowed) {
    entries += list.size();
    // Cuts after the bar, so "plugin:window|close" counts under "plugin:window|" and stays apart
    // from "plugin:window-state|". A name without a bar would give npos + 1, which is 0, and an
    // empty key that the comparison below rejects.
    ++per_module[name.substr(0, name.find('|') + 1)];
    for (const CommandEntry& entry : list) EXPECT_EQ(entry, expected) << name;
  }
  EXPECT_EQ(entries, 111u);
  EXPECT_EQ(table.allowed.at("plugin:window|is_maximized").size(), 2u);
  // The counts add up to the 110 names, so a command moved between modules is noticed even when
  // the total stays the same.
  const std::map<std::string, std::size_t> expected_modules = {
      {"plugin:app|", 7},          {"plugin:dialog|", 5},  {"plugin:event|", 4},
      {"plugin:image|", 5},        {"plugin:menu|", 22},   {"plugin:opener|", 2},
      {"plugin:path|", 8},         {"plugin:process|", 2}, {"plugin:resources|", 1},
      {"plugin:tray|", 11},        {"plugin:updater|", 4}, {"plugin:webview|", 4},
      {"plugin:window-state|", 3}, {"plugin:window|", 32}};
  EXPECT_EQ(per_module, expected_modules);
  EXPECT_TRUE(table.denied.empty());
  EXPECT_FALSE(table.app_catalogue);
  // The opener is the sole module with a scope; its four patterns are what the OpenerScope tests
  // rely on.
  ASSERT_EQ(table.module_scopes.size(), 1u);
  const UrlScope& opener = table.module_scopes.at("opener");
  EXPECT_EQ(opener.allow, (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
  EXPECT_TRUE(opener.deny.empty());
}

TEST(PermissionTable, ChecksOriginWindowAndGrant) {
  const std::string app(kAppOrigin);
  // The origin must match exactly: an added suffix or port is refused, and so are "null" and an
  // empty origin. Own commands then pass for any window, even "other", while names starting with
  // "plugin:" need a grant for the calling window. The bare "plugin:" and the longer
  // "plugin:core:window|" form count as plugin calls and find no grant.
  const CallCase cases[] = {
      {app, "plugin:window|toggle_maximize", "main", ""},
      {app, "plugin:window|is_maximized", "main", ""},
      {app, "plugin:window|start_dragging", "main", ""},
      {app, "plugin:event|listen", "main", ""},
      {app, "plugin:dialog|save", "main", ""},
      {app, "plugin:updater|download_and_install", "main", ""},
      {app, "plugin:process|restart", "main", ""},
      {app, "plugin:app|version", "main", ""},
      {app, "plugin:opener|open_url", "main", ""},
      {app, "plugin:window-state|restore_state", "main", ""},
      // Own commands pass without any grant, known or not (the dispatcher answers those).
      {app, "get_stats_summary", "main", ""},
      {app, "no_such_command", "main", ""},
      {app, "get_stats_summary", "other", ""},
      {app, "plugin:window|maximize", "main",
       "Command plugin:window|maximize not allowed for window main"},
      {app, "plugin:window|unmaximize", "main",
       "Command plugin:window|unmaximize not allowed for window main"},
      {app, "plugin:window|show", "main", "Command plugin:window|show not allowed for window main"},
      {app, "plugin:window|set_focus", "main",
       "Command plugin:window|set_focus not allowed for window main"},
      {app, "plugin:webview|create_webview", "main",
       "Command plugin:webview|create_webview not allowed for window main"},
      {app, "plugin:opener|open_path", "main",
       "Command plugin:opener|open_path not allowed for window main"},
      {app, "plugin:", "main", "Command plugin: not allowed for window main"},
      {app, "plugin:core:window|minimize", "main",
       "Command plugin:core:window|minimize not allowed for window main"},
      {app, "plugin:window|minimize", "other",
       "Command plugin:window|minimize not allowed for window other"},
      // Remote pages reach nothing, own commands included.
      {"https://evil.example", "plugin:window|minimize", "main",
       "Command plugin:window|minimize not allowed from origin https://evil.example"},
      {"https://evil.example", "get_stats_summary", "main",
       "Command get_stats_summary not allowed from origin https://evil.example"},
      {"varn://localhost.evil", "initialize", "main",
       "Command initialize not allowed from origin varn://localhost.evil"},
      {"varn://localhost:8080", "initialize", "main",
       "Command initialize not allowed from origin varn://localhost:8080"},
      {"null", "initialize", "main", "Command initialize not allowed from origin null"},
      {"", "initialize", "main", "Command initialize not allowed from origin "},
  };
  for (const CallCase& c : cases) {
    const auto r = check_command(c.origin, c.name, c.window);
    if (c.error.empty()) {
      // The text after << is evaluated just when the expectation fails, so error() is not asked of
      // a successful result.
      EXPECT_TRUE(r.ok()) << c.name << " from " << c.origin << ": " << r.error();
    } else {
      ASSERT_FALSE(r.ok()) << c.name << " from " << c.origin;
      EXPECT_EQ(r.error(), c.error);
    }
  }
}

TEST(PermissionTable, DeniedEntriesWinOverAllowedOnes) {
  // A copy, so the added entry does not reach the shared table that other tests read.
  PermissionTable table = permission_table();
  table.denied["plugin:window|minimize"].push_back({{"main"}, {}, OriginKind::Local, std::nullopt});
  // The message says "denied" here, unlike the "not allowed" of a missing grant, so the two causes
  // can be told apart. The window argument is left out and the message shows main.
  EXPECT_EQ(check_command(table, kAppOrigin, "plugin:window|minimize").error(),
            "Command plugin:window|minimize denied for window main");
  // A deny entry affects its own command name and not the rest of the module.
  EXPECT_TRUE(check_command(table, kAppOrigin, "plugin:window|close").ok());
}

TEST(OpenerScope, OpensTheFourSchemesOnly) {
  const std::pair<std::string, bool> cases[] = {
      {"https://example.org/page?q=1", true},
      {"http://example.org", true},
      {"mailto:someone@example.org", true},
      {"tel:+15550100", true},
      {"https://", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"https:example.org", false},
      {"varn://localhost/index.html", false},
      {"/home/user/run.json", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) {
    const auto r = check_opener_url(url);
    EXPECT_EQ(r.ok(), allowed) << url;
    // The error is read just for a refused address; a wrong verdict has already been reported by
    // the line above.
    if (!allowed && !r.ok()) {
      EXPECT_EQ(r.error(), "Not allowed to open url " + url);
    }
  }
  PermissionTable table = permission_table();
  table.module_scopes["opener"].deny.push_back("https://blocked.example/*");
  EXPECT_FALSE(check_opener_url(table, "https://blocked.example/x").ok());
  EXPECT_TRUE(check_opener_url(table, "https://fine.example/x").ok());
}

TEST(OpenerScope, GlobStarMatchesAnyRun) {
  // The whole text must match, not just a part: "a*c" rejects "abcb" because of the trailing b,
  // and "abc" rejects "abcd". A star may stand for nothing, two stars act like one, and an empty
  // pattern matches empty text alone. In "a*b*c" against "aXcYb" the c comes before the b, so the
  // order of the pieces counts.
  const std::tuple<std::string, std::string, bool> cases[] = {
      {"*", "", true},           {"a*", "a", true},
      {"a*c", "abbbc", true},    {"a*c", "abcb", false},
      {"*b*", "aaabaaa", true},  {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXcYb", false}, {"abc", "abc", true},
      {"abc", "abcd", false},    {"", "", true},
      {"", "x", false},          {"**", "xyz", true},
  };
  for (const auto& [pattern, text, match] : cases)
    EXPECT_EQ(glob_match(pattern, text), match) << pattern << " ~ " << text;
}

TEST(PageScripts, HandQualifyingLinkClicksToTheOpener) {
  if (!have_node()) GTEST_SKIP() << "node is not installed";
  struct Case {
    // init is JavaScript source that is pasted into the driver, not a value.
    std::string href, target, init, expected;
  };
  const std::string open = "prevented plugin:opener|open_url ";
  const Case cases[] = {
      {"https://example.org/a", "_blank", "{}", open + R"({"url":"https://example.org/a"})"},
      {"mailto:x@example.org", "_blank", "{}", open + R"({"url":"mailto:x@example.org"})"},
      {"tel:+15550100", "_blank", "{}", open + R"({"url":"tel:+15550100"})"},
      {"http://example.org", "", "{ctrlKey: true}", open + R"({"url":"http://example.org/"})"},
      {"http://example.org", "_self", "{shiftKey: true}",
       open + R"({"url":"http://example.org/"})"},
      {"https://example.org/a", "", "{}", "left "},
      {"https://example.org/a", "_blank", "{altKey: true}", "left "},
      {"https://example.org/a", "_blank", "{metaKey: true}", "left "},
      {"https://example.org/a", "_blank", "{button: 1}", "left "},
      {"https://example.org/a", "_blank", "{defaultPrevented: true}", "left "},
      {"file:///etc/passwd", "_blank", "{}", "left "},
      {"/stats", "_blank", "{}", "left "},
  };
  std::string driver;
  for (const Case& c : cases) {
    // Builds one line per case, such as console.log(click('/stats', '_blank', {})). Values go
    // between single quotes without escaping, so a case must not contain a quote or a backslash.
    driver += "console.log(click(" + std::string(c.href.empty() ? "null" : "'" + c.href + "'") +
              ", '" + c.target + "', " + c.init + "));\n";
  }
  driver += "console.log(click(null, '_blank', {}));\n";  // an anchor without an address
  const std::string out = run_page_script(kOpenerPageScript, driver);
  // All clicks run in one Node process, so the expected lines must follow the order of the driver.
  std::string expected;
  for (const Case& c : cases) expected += c.expected + "\n";
  // The space after "left" remains because the list of calls behind it is empty.
  expected += "left \n";
  EXPECT_EQ(out, expected);
}

TEST(PageScripts, ReplaceAlertAndConfirmWithNativeDialogs) {
  if (!have_node()) GTEST_SKIP() << "node is not installed";
  // Arguments are evaluated from left to right, so alert has run before the calls are joined. The
  // confirm line is printed from a promise callback, after the rest of the script has finished.
  const std::string out = run_page_script(kDialogPageScript, R"js(
console.log(String(window.alert(42)), calls.join(';'));
calls.length = 0; window.alert();
console.log(calls.join(';'));
calls.length = 0;
window.confirm('Delete?').then((answer) => console.log(answer, calls.join(';')));
)js");
  // The number 42 is sent as the string "42", and a missing argument becomes an empty message, not
  // "undefined". confirm hands back the bridge's promise result, here 'answer', so page code has
  // to await it instead of using a plain boolean.
  EXPECT_EQ(out,
            "undefined plugin:dialog|message {\"message\":\"42\"}\n"
            "plugin:dialog|message {\"message\":\"\"}\n"
            "answer plugin:dialog|confirm {\"message\":\"Delete?\"}\n");
}
