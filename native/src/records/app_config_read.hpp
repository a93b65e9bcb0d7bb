#pragma once
// Reading config.json into an AppConfig.
#include <string_view>

#include "core/result.hpp"
#include "records/summary.hpp"

namespace varn {

// The error is the reading message with its position suffix, e.g.
// "missing field `profile` at line 1 column 20".
Result<AppConfig> parse_app_config(std::string_view text);

}  // namespace varn
