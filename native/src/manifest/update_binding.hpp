#pragma once
// What a signed update is for. A release's minisign trusted comment (covered by the global
// signature) names the version and the target among its blank- or tab-separated fields,
// e.g. "timestamp:1765000000\tfile:varn\tversion:0.64.0\ttarget:linux-x86_64", so that a
// genuine package of another release or platform cannot be offered in its place.
#include <string_view>

#include "core/result.hpp"

namespace varn::manifest {

// Exactly one "version:" field equal to `version` and one "target:" field equal to
// `target`. Fails with "the update is signed for version {found}, not {version}" or
// "the update is signed for target {found}, not {target}" ({found}: "none" when absent,
// the fields joined by "," when repeated).
Result<void> check_update_binding(std::string_view trusted_comment, std::string_view version, std::string_view target);

}  // namespace varn::manifest
