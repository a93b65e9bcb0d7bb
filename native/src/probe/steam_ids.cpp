// varn-probe steam-ids: the Steam-id folders under $APPDATA, as initialize sees them.
#include <cstdio>

#include "library/history.hpp"
#include "probe/library_commands.hpp"
#include "records/serialize.hpp"

namespace varn::probe {

int fail(std::string_view message) {
  std::fprintf(stderr, "error: %.*s\n", static_cast<int>(message.size()), message.data());
  return 1;
}

int steam_ids(Args args) {
  if (!args.empty()) return fail("usage: varn-probe steam-ids");
  auto ids = list_steam_ids();
  if (!ids) return fail(ids.error());
  std::printf("%s\n", to_json(*ids).c_str());
  return 0;
}

}  // namespace varn::probe
