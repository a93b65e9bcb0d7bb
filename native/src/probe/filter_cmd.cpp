// filter JSON: reads a run filter as get_runs_page does and prints every field, or the
// reading error.
#include <cstdio>
#include <type_traits>

#include "json/parse.hpp"
#include "json/writer.hpp"
#include "library/filter.hpp"
#include "core/log.hpp"
#include "probe/commands.hpp"

namespace varn::probe {

namespace {

// An empty list stays an empty array, unlike an absent optional, which becomes null.
json::Value texts(const std::vector<std::string>& list) { return json::Array(list.begin(), list.end()); }

// Maps an absent value to null, so a field the filter leaves out is still printed.
template <class T>
json::Value optional(const std::optional<T>& value) {
  if (!value) return nullptr;
  // Widens 32-bit integers to the 64-bit type before the conversion to json::Value; other types
  // convert directly.
  if constexpr (std::is_same_v<T, std::int32_t>) {
    return static_cast<std::int64_t>(*value);
  } else {
    return *value;
  }
}

}  // namespace

// Returns 2 for a wrong argument count, 1 for input that cannot be read and 0 after printing.
// Reading errors go to standard output, where the result would be.
int run_filter(int argc, char** argv) {
  if (argc != 1) {
    varn::log_text("usage: varn-probe filter JSON\n");
    return 2;
  }
  auto value = json::parse_value(argv[0]);
  if (!value) {
    std::printf("%s\n", value.error().c_str());
    return 1;
  }
  // Text that is valid JSON can still be refused as a filter; the exit code is 1 as for a syntax
  // error, and only the message differs.
  auto f = read_stats_filter(&*value);
  if (!f) {
    std::printf("%s\n", f.error().c_str());
    return 1;
  }
  const json::Value shown = json::Object{
      {"ascension_max", optional(f->ascension_max)}, {"ascension_min", optional(f->ascension_min)},
      {"build_versions", texts(f->build_versions)},  {"characters", texts(f->characters)},
      {"date_from", optional(f->date_from)},         {"date_to", optional(f->date_to)},
      {"game_mode", texts(f->game_mode)},            {"last_act", optional(f->last_act)},
      {"player_count", optional(f->player_count)},   {"results", texts(f->results)},
  };
  std::printf("%s\n", json::write_value(shown).c_str());
  return 0;
}

}  // namespace varn::probe
