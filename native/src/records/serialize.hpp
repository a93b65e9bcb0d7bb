#pragma once
// The JSON form of every record the native side sends: compact, keys in field order,
// appended to one growing text.
#include <string>
#include <vector>

#include "json/fields.hpp"
#include "records/answer_fields.hpp"
#include "records/run_file_traits.hpp"

namespace varn {

// A record with a field table (records/run_file_traits.hpp, records/answer_fields.hpp),
// its table walked: the run-file records inside a run detail, the command answers and
// the statistics. Instantiated for each of them in serialize.cpp.
template <JsonRecord T>
void serialize_record(std::string& out, const T& r);

void serialize_record(std::string& out, const InitStatus& r);

// List answers.
void serialize_record(std::string& out, const std::vector<RunSummary>& list);
void serialize_record(std::string& out, const std::vector<std::string>& list);

// One answer in a fresh text.
template <class T>
std::string to_json(const T& value) {
  std::string out;
  out.reserve(128);
  serialize_record(out, value);
  return out;
}

// The bytes of config.json: two-space indented, one field a line, no final line feed.
std::string app_config_pretty(const AppConfig& config);

}  // namespace varn
