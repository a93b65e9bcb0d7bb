/*
 * Reads configuration text through AppConfig's field table and the shared record reader.
 */
#include "records/app_config_read.hpp"

#include "records/answer_fields.hpp"
#include "records/record_reader.hpp"

namespace varn {

Result<AppConfig> parse_app_config(std::string_view text) { return parse_document<AppConfig>(text); }

}  // namespace varn
