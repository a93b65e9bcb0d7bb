// session: reads lines "NAME ARGS_JSON" from standard input and runs each through the real
// command dispatcher and one real run cache, printing "ok <answer json>" or
// "err <error text>"; emitted events print as "event <name> <payload json>", from whatever
// thread emits them. "wait <ms>" pauses, so watcher and listener events can arrive.
// APPDATA comes from the environment. There is no window, no tray and no save dialog.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "cache/run_cache.hpp"
#include "json/parse.hpp"
#include "commands/dispatcher.hpp"
#include "core/log.hpp"
#include "probe/commands.hpp"
#include "platform/app_handle.hpp"
#include "platform/dialogs.hpp"

namespace varn::probe {

namespace {

std::mutex g_out;

void print_line(const std::string& line) {
  std::lock_guard lock(g_out);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class ProbeApp final : public platform::AppHandle {
 public:
  Result<void> emit(std::string_view name, std::string_view payload_json) override {
    print_line("event " + std::string(name) + " " + std::string(payload_json));
    return {};
  }
  void request_exit(int) override {}
  void request_restart() override {}
  platform::Window* window(std::string_view) override { return nullptr; }
  platform::Tray* tray(std::string_view) override { return nullptr; }
  platform::SaveDialogRegistry& save_dialogs() override { return dialogs_; }

 private:
  platform::SaveDialogRegistry dialogs_;
};

}  // namespace

int run_session(int argc, char**) {
  if (argc != 0) {
    varn::log_text("usage: varn-probe session < LINES\n");
    return 2;
  }
  RunCache cache;
  CommandContext ctx{cache, std::make_shared<ProbeApp>()};
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::size_t space = line.find(' ');
    const std::string name = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (name == "wait") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::strtoull(rest.c_str(), nullptr, 10)));
      continue;
    }
    auto args = json::parse_value(rest.empty() ? std::string_view("{}") : std::string_view(rest));
    if (!args) {
      print_line("err " + args.error());
      continue;
    }
    auto answer = dispatch_command(ctx, name, *args);
    print_line(answer ? "ok " + *answer : "err " + answer.error());
  }
  return 0;
}

}  // namespace varn::probe
