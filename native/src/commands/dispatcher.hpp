#pragma once
// The application's one command handler: finds a command by its exact name, decodes its
// arguments in parameter order, runs its body and answers JSON text or the plain error
// text. The shell's bridge resolves the call with the text or rejects it with the error.
#include <string>
#include <string_view>

#include "commands/flags.hpp"
#include "core/result.hpp"
#include "json/value.hpp"
#include "platform/app_handle.hpp"
#include "platform/clock.hpp"

namespace varn {

class RunCache;

// What commands take from the application instead of the arguments. `flags` and `clock`
// must outlive the process's detached threads (watchdogs, OAuth listener).
struct CommandContext {
  RunCache& cache;
  platform::AppHandlePtr app;
  ProcessFlags& flags = process_flags();
  platform::Clock& clock = platform::system_clock();
};

// `args` is the call's already-parsed JSON payload (the web interface sends an object).
// Answers the JSON text of the result ("null" for commands without one), or the error:
// an argument error, the body's error text unchanged, or "Command {name} not found".
Result<std::string> dispatch_command(CommandContext& ctx, std::string_view name, const json::Value& args);

// A call that carried a raw byte payload instead of JSON: commands with JSON parameters
// fail on their first one.
Result<std::string> dispatch_command_with_bytes(CommandContext& ctx, std::string_view name);

// True when `name` is one of the 28 commands (exact, case-sensitive).
bool is_command(std::string_view name);

}  // namespace varn
