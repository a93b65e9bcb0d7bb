// The command bridge: page -> native calls with a reply, and the navigation lock that
// keeps the main frame on the application's own origin.
#include <thread>

#include "core/log.hpp"
#include "json/writer.hpp"
#include "manifest/permissions.hpp"
#include "shell/gtk/bridge_script.hpp"
#include "shell/gtk/shell.hpp"

namespace varn::gtk {
namespace {

bool is_app_uri(const char* uri) {
  if (!uri) return false;
  std::string_view u(uri);
  const std::string prefix = std::string(manifest::kAppOrigin) + "/";
  return u.substr(0, prefix.size()) == prefix || u == manifest::kAppOrigin;
}

bool is_opener_scheme(std::string_view uri) {
  for (std::string_view s : {"http:", "https:", "mailto:", "tel:"})
    if (uri.substr(0, s.size()) == s) return true;
  return false;
}

// WebKit serialises a reply's value in the script context it gave the message (its
// shared context): a value from any other context, with a virtual machine of its own,
// corrupts the engine's heap. So the answer, JSON text the page parses, is made in the
// message's context, which the reply keeps alive until it is answered. Every WebKit
// and JSC object here is created, used and released on the main thread.
class PendingReply {
 public:
  // `on_main_thread` tells whether the releasing thread is the main one.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, std::function<bool()> on_main_thread)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))),
        on_main_thread_(std::move(on_main_thread)) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    auto release = [reply = reply_, context = context_] {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    };
    if (on_main_thread_()) {
      release();
    } else {
      post_to_main(release);
    }
  }

  void answer(const Result<std::string>& answer) {
    if (answer.ok()) {
      JSCValue* v = jsc_value_new_string(context_, answer.value().c_str());
      webkit_script_message_reply_return_value(reply_, v);
      g_object_unref(v);
    } else {
      webkit_script_message_reply_return_error_message(reply_, answer.error().c_str());
    }
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  std::function<bool()> on_main_thread_;
};

bool is_own_command(const std::string& name) { return name.rfind("plugin:", 0) != 0; }

}  // namespace

Reply Shell::make_reply(WebKitScriptMessageReply* message_reply, JSCContext* context) {
  auto pending = std::make_shared<PendingReply>(message_reply, context, [this] { return on_main_thread(); });
  return [this, pending](Result<std::string> answer) {
    if (on_main_thread()) {
      pending->answer(answer);
    } else {
      post_to_main([pending, answer = std::move(answer)] { pending->answer(answer); });
    }
  };
}

// Nothing may escape the command thread: a throwing command answers with its text.
Result<std::string> Shell::run_guarded(const std::string& name, const std::string& args) const {
  try {
    return wiring_.dispatch(name, args);
  } catch (const std::exception& e) {
    return Error{std::string("Command ") + name + " failed: " + e.what()};
  } catch (...) {
    return Error{std::string("Command ") + name + " failed"};
  }
}

void CommandQueue::push(std::string name, std::string args, Reply reply) {
  {
    std::lock_guard lock(m_);
    if (!started_) {
      std::thread([this] { loop(); }).detach();
      started_ = true;
    }
    jobs_.push_back({std::move(name), std::move(args), std::move(reply)});
  }
  cv_.notify_one();
}

void CommandQueue::loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(m_);
      cv_.wait(lock, [&] { return !jobs_.empty(); });
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    auto answer = std::make_shared<Result<std::string>>(run_(job.name, job.args));
    // Replies touch WebKit objects: hand them to the main loop.
    post_to_main([reply = std::move(job.reply), answer] { reply(std::move(*answer)); });
  }
}

bool Shell::token_matches(const std::string& given) const {
  const std::string& token = bridge_token_;
  if (given.size() != token.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < token.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ token[i]);
  return diff == 0;
}

gboolean Shell::on_message(JSCValue* message, WebKitScriptMessageReply* message_reply) {
  JSCContext* context = jsc_value_get_context(message);
  Reply reply = make_reply(message_reply, context);
  const std::string name = js_string(message, "cmd");
  const std::string args = js_string(message, "args", "{}");
  // A call without the token comes from another frame than the top one (a sandboxed or
  // foreign frame reaches the same handler): it is refused whatever the window shows.
  if (!token_matches(js_string(message, "token"))) {
    reply(Error{"Command " + name + " not allowed from this frame"});
    return TRUE;
  }
  // Calls count only from the application's own pages in the window "main".
  const char* page = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  Result<void> allowed =
      manifest::check_command(is_app_uri(page) ? manifest::kAppOrigin : std::string_view(page ? page : ""), name);
  if (!allowed.ok()) {
    reply(Error{allowed.error()});
    return TRUE;
  }
  if (is_own_command(name)) {
    commands_.push(name, args, std::move(reply));
    return TRUE;
  }
  JSCValue* parsed = jsc_value_new_from_json(context, args.c_str());
  handle_plugin_command(name, parsed, reply);
  if (parsed) g_object_unref(parsed);
  return TRUE;
}

namespace {

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  if (is_app_uri(uri) && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  std::string_view u(uri ? uri : "");
  // Frames may start blank; nothing else leaves the application's origin.
  if (u == "about:blank" || u == "about:srcdoc") return FALSE;
  webkit_policy_decision_ignore(decision);
  if (is_opener_scheme(u) && webkit_navigation_action_is_user_gesture(action)) open_with_system(std::string(u));
  return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  // No second window: a page asking for one hands an outside address to the opener.
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri && is_opener_scheme(uri)) open_with_system(uri);
  return nullptr;
}

}  // namespace

// about:blank passes the policy check for frames, but the top frame must stay on the
// application's origin: a blank top page would leave the window empty until a restart.
void Shell::on_load_changed(WebKitLoadEvent event) {
  if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_COMMITTED) return;
  const char* uri = webkit_web_view_get_uri(view_);
  if (!uri || is_app_uri(uri)) return;
  log_line(std::string("the page left the application's origin (") + uri + "); going back");
  webkit_web_view_stop_loading(view_);
  if (event != WEBKIT_LOAD_COMMITTED) return;
  if (webkit_web_view_can_go_back(view_)) {
    webkit_web_view_go_back(view_);
  } else {
    webkit_web_view_load_uri(view_,
                             (std::string(manifest::kAppOrigin) + "/" + context_.config.windows.front().url).c_str());
  }
}

std::string json_quote(std::string_view text) {
  std::string out;
  json::write_string(out, text);
  // U+2028/2029 are valid JSON but end a line in older script parsers.
  for (std::string::size_type at = 0; (at = out.find("\xE2\x80", at)) != std::string::npos;) {
    if (at + 2 < out.size() && (out[at + 2] == '\xA8' || out[at + 2] == '\xA9')) {
      out.replace(at, 3, out[at + 2] == '\xA8' ? "\\u2028" : "\\u2029");
    } else {
      at += 2;
    }
  }
  return out;
}

std::string js_string(JSCValue* object, const char* key, const std::string& fallback) {
  if (!object || !jsc_value_is_object(object) || !jsc_value_object_has_property(object, key)) return fallback;
  JSCValue* v = jsc_value_object_get_property(object, key);
  std::string out = fallback;
  if (jsc_value_is_string(v)) {
    char* s = jsc_value_to_string(v);
    out = s;
    g_free(s);
  }
  g_object_unref(v);
  return out;
}

bool js_has(JSCValue* object, const char* key) {
  if (!object || !jsc_value_is_object(object) || !jsc_value_object_has_property(object, key)) return false;
  JSCValue* v = jsc_value_object_get_property(object, key);
  bool has = !jsc_value_is_undefined(v) && !jsc_value_is_null(v);
  g_object_unref(v);
  return has;
}

void Shell::install_bridge(WebKitUserContentManager* manager) {
  // The bridge first: the dialog and opener scripts call through it.
  for (std::string_view source : {std::string_view(kBridgeScript), manifest::kDialogPageScript,
                                  manifest::kOpenerPageScript}) {
    std::string text(source);
    if (const auto at = text.find(kBridgeTokenPlaceholder); at != std::string::npos)
      text.replace(at, std::string_view(kBridgeTokenPlaceholder).size(), bridge_token_);
    WebKitUserScript* script = webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
  }
  g_signal_connect(manager, "script-message-with-reply-received::varn",
                   G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer self) { return static_cast<Shell*>(self)->on_message(message, reply); }),
                   this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "varn", nullptr);
}

void Shell::install_navigation_lock() {
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view_, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                     static_cast<Shell*>(self)->on_load_changed(event);
                   }),
                   this);
}

}  // namespace varn::gtk
