// steam-ids: the Steam-id folders under $APPDATA as initialize sees them, as a JSON list.
#include <cstdio>

#include "library/history.hpp"
#include "core/log.hpp"
#include "probe/commands.hpp"
#include "records/serialize.hpp"

namespace varn::probe {

int run_steam_ids(int argc, char** /*argv*/) {
  if (argc != 0) {
    varn::log_text("usage: varn-probe steam-ids\n");
    return 2;
  }
  auto ids = list_steam_ids();
  if (!ids) {
    std::printf("%s\n", ids.error().c_str());
    return 1;
  }
  std::printf("%s\n", to_json(*ids).c_str());
  return 0;
}

}  // namespace varn::probe
