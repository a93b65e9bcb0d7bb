// varn-probe profiles STEAM_ID: the profile folders of one Steam id.
#include <cstdio>

#include "library/history.hpp"
#include "probe/library_commands.hpp"
#include "records/serialize.hpp"

namespace varn::probe {

int profiles(Args args) {
  if (args.size() != 1) return fail("usage: varn-probe profiles STEAM_ID");
  auto names = list_profiles(args[0]);
  if (!names) return fail(names.error());
  std::printf("%s\n", to_json(*names).c_str());
  return 0;
}

}  // namespace varn::probe
