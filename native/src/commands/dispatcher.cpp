/*
 * Routes a command name to its handler through a constant table and hands back the handler's JSON
 * text or an error text. Both public entry points end in dispatch, which finds the table entry,
 * wraps the arguments in an Args decoder and calls the entry's body; a null arguments pointer
 * marks a call that carried bytes. A body pulls its parameters one by one and returns at the first
 * failure, so its handler runs only after they have all been bound. The table holds no mutable
 * state: whatever lasts between calls is reached through the CommandContext.
 */
#include "commands/dispatcher.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "commands/runs.hpp"
#include "cache/run_cache.hpp"
#include "commands/close.hpp"
#include "commands/export.hpp"
#include "commands/oauth.hpp"
#include "commands/settings_files.hpp"
#include "commands/startup_guard.hpp"
#include "commands/tray.hpp"
#include "json/bind.hpp"
#include "json/parse.hpp"
#include "json/writer.hpp"
#include "library/filter.hpp"

namespace varn {

namespace {

// Takes a command's JSON parameters out of the call's arguments, each bound to its type by
// the binder the run filter uses. The first failure is the command's answer; bodies take
// their parameters in list order.
class Args {
 public:
  // Stores only a view and a pointer, so the name and the JSON value must outlive this object.
  // dispatch keeps it on the stack for a single body call. A null `args` stands for a bytes
  // payload, not for an empty object.
  Args(std::string_view command, const json::Value* args) : command_(command), args_(args) {}

  // Required: a missing key is an error here, while optional_text turns it into an empty optional.
  Result<std::string> text(std::string_view key) { return take<std::string>(key); }
  Result<std::optional<std::string>> optional_text(std::string_view key) {
    return take<std::optional<std::string>>(key, kOptional);
  }
  // The unsigned 64-bit number bound here is the one runs.cpp later prints in decimal to form the
  // run's file name.
  Result<std::uint64_t> run_id(std::string_view key) { return take<std::uint64_t>(key); }
  Result<LocalStorage> text_map(std::string_view key) { return take<LocalStorage>(key); }

  // Does not go through take, which returns early for an absent key: the pointer itself, possibly
  // null, goes to bind_record, so that function settles what an absent filter means.
  Result<StatsFilter> optional_filter(std::string_view key) {
    auto v = optional(key);
    if (!v) return std::move(v).take_error();
    auto filter = bind_record<StatsFilter>(*v);
    if (!filter) return fail(key, filter.error());
    return filter;
  }

 private:
  static constexpr bool kOptional = true;

  // An absent optional parameter binds as null.
  template <class T>
  Result<T> take(std::string_view key, bool is_optional = false) {
    // Two layers come back: a failed Result for a bytes payload or a missing required key, and
    // inside a good one a pointer that is null only for an absent optional parameter.
    auto v = is_optional ? optional(key) : required(key);
    if (!v) return std::move(v).take_error();
    T out{};
    // Must come before the double dereference below. required has already turned null into an
    // error, so only optional parameters get here with it, and they answer the default value.
    if (*v == nullptr) return out;
    if (auto done = json::bind(**v, out); !done) return fail(key, done.error());
    return out;
  }

  // A missing `timestamp` reads: invalid args `timestamp` for command `get_run_detail`: command
  // get_run_detail missing required key timestamp.
  Error fail(std::string_view key, const std::string& reason) const {
    return make_error("invalid args `" + std::string(key) + "` for command `" + std::string(command_) +
                      "`: " + reason);
  }
  Error bytes_payload(std::string_view key) const {
    return fail(key, "command " + std::string(command_) + " expected a value for key " + std::string(key) +
                         " but the IPC call used a bytes payload");
  }
  // The value under `key`, or null when absent (also when the arguments are no object).
  Result<const json::Value*> optional(std::string_view key) const {
    // Tested before find, which needs an object to call. Because optional parameters pass through
    // here too, a bytes payload fails them as well instead of counting them as absent.
    if (args_ == nullptr) return bytes_payload(key);
    return args_->find(key);
  }
  Result<const json::Value*> required(std::string_view key) const {
    auto v = optional(key);
    // The first half of the test lets a bytes-payload error through unchanged; only a lookup that
    // worked and found nothing becomes the missing-key error.
    if (v && *v == nullptr) {
      return fail(key, "command " + std::string(command_) + " missing required key " + std::string(key));
    }
    return v;
  }

  std::string_view command_;
  const json::Value* args_;
};

const std::string kNull = "null";

// Adapts handlers that only succeed or fail to the string result each body must return; the error
// text stays as it was.
Result<std::string> answer_null(Result<void> done) {
  if (!done) return std::move(done).take_error();
  return kNull;
}

// TRY-style unpacking of one parameter: `auto x = ...; if (!x) return error;`
#define VARN_ARG(var, expr)                     \
  auto var = (expr);                            \
  if (!var) return std::move(var).take_error()

using Body = Result<std::string> (*)(CommandContext&, Args&);

// The body is a plain function pointer, so the lambdas in the table cannot capture anything: all
// they need has to arrive through the context and the decoder.
struct Command {
  std::string_view name;
  Body body;
};

// The 28 commands. Parameters are taken in the order of each command's list; the run
// cache and the application handle never fail, so only the JSON ones appear below.
constexpr Command kCommands[] = {
    // Run library and run queries.
    {"initialize", [](CommandContext& c, Args&) { return arms::initialize(c.cache, c.app); }},
    {"reset_to_auto_detect", [](CommandContext& c, Args&) { return arms::reset_to_auto_detect(c.cache, c.app); }},
    {"get_profiles",
     [](CommandContext&, Args& a) -> Result<std::string> {
       // The macro leaves a Result in this scope, hence the `*` at its use, and on failure returns
       // from the lambda itself. The lambda states its return type so that the error and the
       // answer both convert to it.
       VARN_ARG(steam_id, a.text("steamId"));
       return arms::get_profiles(*steam_id);
     }},
    {"save_user_config",
     [](CommandContext& c, Args& a) -> Result<std::string> {
       // When both parameters are missing, the error names steamId, since it is taken first.
       VARN_ARG(steam_id, a.text("steamId"));
       VARN_ARG(profile, a.text("profile"));
       return arms::save_user_config(*steam_id, *profile, c.cache, c.app);
     }},
    {"save_custom_path",
     [](CommandContext& c, Args& a) -> Result<std::string> {
       VARN_ARG(path, a.text("path"));
       return arms::save_custom_path(*path, c.cache, c.app);
     }},
    {"get_all_runs", [](CommandContext& c, Args&) { return arms::get_all_runs(c.cache); }},
    {"get_runs_page",
     [](CommandContext& c, Args& a) -> Result<std::string> {
       VARN_ARG(filter, a.optional_filter("filter"));
       return arms::get_runs_page(*filter, c.cache);
     }},
    {"get_run_detail",
     [](CommandContext& c, Args& a) -> Result<std::string> {
       VARN_ARG(timestamp, a.run_id("timestamp"));
       return arms::get_run_detail(*timestamp, c.cache);
     }},
    {"get_raw_run_data",
     [](CommandContext&, Args& a) -> Result<std::string> {
       // No cache is handed on, unlike get_run_detail: the raw data is read from the run's file on
       // each call.
       VARN_ARG(timestamp, a.run_id("timestamp"));
       return arms::get_raw_run_data(*timestamp);
     }},
    {"get_stats_summary",
     [](CommandContext& c, Args& a) -> Result<std::string> {
       VARN_ARG(filter, a.optional_filter("filter"));
       return arms::get_stats_summary(*filter, c.cache);
     }},
    {"get_runs_for_relic",
     [](CommandContext& c, Args& a) -> Result<std::string> {
       VARN_ARG(relic_id, a.text("relicId"));
       return arms::get_runs_for_relic(*relic_id, c.cache);
     }},
    {"get_run_directory_info", [](CommandContext&, Args&) { return arms::get_run_directory_info(); }},
    {"is_portable", [](CommandContext&, Args&) { return arms::is_portable(); }},
    {"get_app_environment", [](CommandContext&, Args&) { return arms::get_app_environment(); }},

    // Window, tray and closing.
    {"set_tray_label",
     [](CommandContext& c, Args& a) -> Result<std::string> {
       // Both labels are decoded before the tray is touched, so a call without quitLabel changes
       // nothing.
       VARN_ARG(minimize, a.text("minimizeLabel"));
       VARN_ARG(quit, a.text("quitLabel"));
       return answer_null(set_tray_label(*c.app, std::move(*minimize), std::move(*quit)));
     }},
    {"ack_close_request",
     [](CommandContext& c, Args&) -> Result<std::string> {
       ack_close_request(c.flags);
       return kNull;
     }},
    {"force_quit",
     [](CommandContext& c, Args&) -> Result<std::string> {
       force_quit(*c.app, c.flags);
       return kNull;
     }},

    // Preferences, start-up and local storage.
    {"get_close_behavior", [](CommandContext&, Args&) { return get_close_behavior(); }},
    {"set_close_behavior",
     [](CommandContext&, Args& a) -> Result<std::string> {
       // An absent key gives an empty optional, which the setter stores as no preference.
       VARN_ARG(behavior, a.optional_text("behavior"));
       return set_close_behavior(std::move(*behavior));
     }},
    {"get_dismissed_version", [](CommandContext&, Args&) { return get_dismissed_version(); }},
    {"set_dismissed_version",
     [](CommandContext&, Args& a) -> Result<std::string> {
       // Required, so a version cannot be cleared by leaving the key out; clear_dismissed_version
       // does that.
       VARN_ARG(version, a.text("version"));
       return set_dismissed_version(std::move(*version));
     }},
    {"clear_dismissed_version", [](CommandContext&, Args&) { return clear_dismissed_version(); }},
    {"mark_startup_success",
     [](CommandContext&, Args&) -> Result<std::string> {
       mark_startup_success();
       return kNull;
     }},
    {"load_local_storage", [](CommandContext&, Args&) { return load_local_storage(); }},
    {"save_local_storage",
     [](CommandContext&, Args& a) -> Result<std::string> {
       VARN_ARG(data, a.text_map("data"));
       return save_local_storage(*data);
     }},

    // Export and sign-in.
    {"export_local_data", [](CommandContext&, Args&) { return export_local_data(); }},
    {"write_export_file",
     [](CommandContext& c, Args& a) -> Result<std::string> {
       VARN_ARG(path, a.text("path"));
       VARN_ARG(content, a.text("content"));
       // The application's own record of save dialogs goes along, because the path from the
       // arguments is accepted only if it appears there.
       return answer_null(write_export_file(c.app->save_dialogs(), *path, *content));
     }},
    {"start_oauth_server",
     [](CommandContext& c, Args&) -> Result<std::string> {
       // Leaves the listener options at their defaults, so success means port 17170, and its
       // decimal digits already form a valid JSON number without quoting.
       auto port = start_oauth_server(c.app, c.flags, c.clock);
       if (!port) return std::move(port).take_error();
       return std::to_string(*port);
     }},
};

// Adding or removing a command stops the build here until the number is changed, a reminder to
// update the counts in the comments too.
static_assert(std::size(kCommands) == 28);

// Exact, case-sensitive; lengths are compared first, so most names cost no byte compare.
const Command* find_command(std::string_view name) {
  // The first match wins, so a second entry with the same name would never be reached.
  for (const Command& command : kCommands) {
    if (command.name.size() == name.size() && command.name == name) return &command;
  }
  return nullptr;
}

Result<std::string> dispatch(CommandContext& ctx, std::string_view name, const json::Value* args) {
  const Command* command = find_command(name);
  // The name is checked before the arguments are looked at, so an unknown command is reported as
  // such even with a bytes payload.
  if (command == nullptr) return make_error("Command " + std::string(name) + " not found");
  Args decoded(name, args);
  return command->body(ctx, decoded);
}

}  // namespace

// The address of a reference is not null, so calls from here cannot produce the bytes-payload
// error.
Result<std::string> dispatch_command(CommandContext& ctx, std::string_view name, const json::Value& args) {
  return dispatch(ctx, name, &args);
}

// Commands that take no parameters never ask the decoder for anything and therefore run normally
// here.
Result<std::string> dispatch_command_with_bytes(CommandContext& ctx, std::string_view name) {
  return dispatch(ctx, name, nullptr);
}

bool is_command(std::string_view name) { return find_command(name) != nullptr; }

}  // namespace varn
