#pragma once
// Commands driven through the real dispatcher, with a temporary APPDATA, a real run cache
// (watching nothing) and a fake application.
#include <memory>
#include <string>
#include <string_view>

#include "cache/run_cache.hpp"
#include "fake_app.hpp"
#include "json/parse.hpp"
#include "commands/dispatcher.hpp"
#include "library_fixture.hpp"

namespace varn::testing {

class CommandTest : public AppDataTest {
 protected:
  // `args` is the JSON text of the call's arguments.
  Result<std::string> call(std::string_view name, std::string_view args = "{}") {
    auto parsed = json::parse_value(args);
    EXPECT_TRUE(parsed.ok()) << args;
    if (!parsed) return make_error("bad test arguments");
    return dispatch_command(ctx, name, *parsed);
  }
  // The answer's text, or "err " and the error text: one string to compare in tables.
  std::string outcome(std::string_view name, std::string_view args = "{}") {
    auto r = call(name, args);
    return r ? *r : "err " + r.error();
  }

  FakeWatches watches;
  RunCache cache{watches.factory()};
  std::shared_ptr<FakeApp> app = std::make_shared<FakeApp>();
  ProcessFlags flags;
  InstantClock clock;
  CommandContext ctx{cache, app, flags, clock};
};

}  // namespace varn::testing
