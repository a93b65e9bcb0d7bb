#include "records/run_order.hpp"

#include <algorithm>

#include "records/local_player.hpp"

namespace varn {

std::vector<std::uint64_t> parse_version_parts(std::string_view text) {
  if (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  std::vector<std::uint64_t> parts;
  while (true) {
    const auto dot = text.find('.');
    // A part reads by the same unsigned-decimal rule as the Steam id: optional "+", digits, <= 2^64 - 1.
    if (const auto value = parse_steam_id(text.substr(0, dot))) parts.push_back(*value);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return parts;
}

std::weak_ordering compare_versions_desc(std::string_view a, std::string_view b) {
  const auto pa = parse_version_parts(a);
  const auto pb = parse_version_parts(b);
  // Larger parts (or the longer list on an equal prefix) come first: reverse the natural order.
  const auto natural = std::lexicographical_compare_three_way(pa.begin(), pa.end(), pb.begin(), pb.end());
  if (natural < 0) return std::weak_ordering::greater;
  if (natural > 0) return std::weak_ordering::less;
  return std::weak_ordering::equivalent;
}

void sort_summaries_newest_first(std::span<RunSummary> runs) {
  stable_sort_in_place(runs, [](const RunSummary& a, const RunSummary& b) { return a.timestamp > b.timestamp; });
}

void sort_runs_newest_first(std::span<const RunSummary*> runs) {
  stable_sort_in_place(runs, [](const RunSummary* a, const RunSummary* b) { return a->timestamp > b->timestamp; });
}

void sort_paths(std::span<std::filesystem::path> paths) {
  // path::compare walks root name, root directory, then each element by its native bytes.
  stable_sort_in_place(paths,
                       [](const std::filesystem::path& a, const std::filesystem::path& b) { return a.compare(b) < 0; });
}

void sort_names(std::span<std::string> names) {
  stable_sort_in_place(names, [](const std::string& a, const std::string& b) { return a < b; });
}

void sort_versions_newest_first(std::span<std::string> versions) {
  stable_sort_in_place(versions,
                       [](const std::string& a, const std::string& b) { return compare_versions_desc(a, b) < 0; });
}

}  // namespace varn
