#include "records/app_config_read.hpp"

#include "records/record_reader.hpp"

namespace varn {

template <>
struct RecordTraits<AppConfig> {
  static constexpr std::string_view expected = "struct AppConfig";
  static constexpr std::size_t required = 2;
  static constexpr std::string_view length_text = "struct AppConfig with 3 elements";
  static constexpr auto fields = std::make_tuple(field("steam_id", &AppConfig::steam_id),
                                                 field("profile", &AppConfig::profile),
                                                 field("custom_history_path", &AppConfig::custom_history_path));
};

Result<AppConfig> parse_app_config(std::string_view text) { return parse_document<AppConfig>(text); }

}  // namespace varn
