// profiles STEAM_ID: the profile folders of one Steam id, as get_profiles answers them.
#include <cstdio>

#include "library/history.hpp"
#include "core/log.hpp"
#include "probe/commands.hpp"
#include "records/serialize.hpp"

namespace varn::probe {

int run_profiles(int argc, char** argv) {
  if (argc != 1) {
    varn::log_text("usage: varn-probe profiles STEAM_ID\n");
    return 2;
  }
  auto names = list_profiles(argv[0]);
  if (!names) {
    std::printf("%s\n", names.error().c_str());
    return 1;
  }
  std::printf("%s\n", to_json(*names).c_str());
  return 0;
}

}  // namespace varn::probe
