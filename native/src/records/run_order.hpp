#pragma once
// Run ordering: the version comparison, newest-first run lists and byte-order folder listings.
// Every sort is stable and reorders the list in place; texts compare by their UTF-8 bytes
// (std::string_view comparison on char is unsigned byte order), case-sensitive, no locale.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/summary.hpp"

namespace varn {

// The one sort every order here and in the statistics uses: stable, in place.
template <class T, class Less>
void stable_sort_in_place(std::span<T> list, Less less) {
  std::stable_sort(list.begin(), list.end(), less);
}

// The unsigned numbers of a version text: one leading "v" dropped, split at every ".",
// each part kept when it reads as an unsigned 64-bit decimal ("+" allowed), else skipped.
// "v1.10.1" -> {1, 10, 1}; "V1.2" -> {2}; "1.2-beta" -> {1}; "beta" -> {}.
std::vector<std::uint64_t> parse_version_parts(std::string_view text);

// less: a is the newer version (comes first); equivalent: equal part lists.
std::weak_ordering compare_versions_desc(std::string_view a, std::string_view b);

// Run lists: timestamp (run id) descending.
void sort_summaries_newest_first(std::span<RunSummary> runs);
void sort_runs_newest_first(std::span<const RunSummary*> runs);

// Folder listings: paths component by component, names in byte order, ascending.
void sort_paths(std::span<std::filesystem::path> paths);
void sort_names(std::span<std::string> names);

// Newest version first; versions with equal part lists keep their order. The filter options
// gather characters, acts and versions in a std::set<std::string> (already byte order) and
// ascensions in a std::set<std::int32_t>; only the version list is sorted again, with this.
void sort_versions_newest_first(std::span<std::string> versions);

}  // namespace varn
