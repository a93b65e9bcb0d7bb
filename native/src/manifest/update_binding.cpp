/*
 * Splits the comment into fields and requires one version and one target, each equal to the wanted
 * text. The version is checked first, so when both differ only its error is reported.
 */
#include "manifest/update_binding.hpp"

#include <string>
#include <vector>

namespace varn::manifest {

namespace {

// The returned views point into the text behind `comment`, which must outlive them.
std::vector<std::string_view> field_values(std::string_view comment, std::string_view key) {
  std::vector<std::string_view> values;
  while (!comment.empty()) {
    const auto start = comment.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    comment.remove_prefix(start);
    const auto end = comment.find_first_of(" \t");
    const std::string_view field = comment.substr(0, end);
    // Needs at least one character after the colon, so a bare "version:" counts as absent;
    // "versions:1" fails because "s" stands where the colon must be.
    if (field.size() > key.size() + 1 && field.starts_with(key) && field[key.size()] == ':') {
      values.push_back(field.substr(key.size() + 1));
    }
    if (end == std::string_view::npos) break;
    comment.remove_prefix(end);
  }
  return values;
}

Result<void> expect_one(std::string_view comment, std::string_view key, std::string_view wanted) {
  const auto values = field_values(comment, key);
  // A repeated field fails even when its values agree: two "version:1" fields are reported as
  // "1,1".
  if (values.size() == 1 && values.front() == wanted) return {};
  std::string found = values.empty() ? "none" : "";
  for (std::size_t i = 0; i < values.size(); ++i) found += (i ? "," : "") + std::string(values[i]);
  return make_error("the update is signed for " + std::string(key) + " " + found + ", not " + std::string(wanted));
}

}  // namespace

Result<void> check_update_binding(std::string_view trusted_comment, std::string_view version, std::string_view target) {
  if (auto ok = expect_one(trusted_comment, "version", version); !ok) return ok;
  return expect_one(trusted_comment, "target", target);
}

}  // namespace varn::manifest
