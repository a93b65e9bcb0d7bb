#pragma once
// The JSON form of every record the native side sends: compact, keys in field order,
// appended to one growing text.
#include <string>
#include <vector>

#include "records/run_file.hpp"
#include "records/stats_summary.hpp"
#include "records/summary.hpp"

namespace varn {

// Run-file records inside a run detail.
void serialize_record(std::string& out, const Enchantment& r);
void serialize_record(std::string& out, const DeckCard& r);
void serialize_record(std::string& out, const CardRef& r);
void serialize_record(std::string& out, const PlayerRelic& r);
void serialize_record(std::string& out, const Player& r);
void serialize_record(std::string& out, const LocalizedText& r);
void serialize_record(std::string& out, const CardChoice& r);
void serialize_record(std::string& out, const RelicChoice& r);
void serialize_record(std::string& out, const PotionChoice& r);
void serialize_record(std::string& out, const AncientChoice& r);
void serialize_record(std::string& out, const EventChoice& r);
void serialize_record(std::string& out, const PlayerStats& r);
void serialize_record(std::string& out, const Room& r);
void serialize_record(std::string& out, const MapPoint& r);

// Command answers.
void serialize_record(std::string& out, const RunSummary& r);
void serialize_record(std::string& out, const RunDetail& r);
void serialize_record(std::string& out, const FilterOptions& r);
void serialize_record(std::string& out, const RunsPage& r);
void serialize_record(std::string& out, const RunDirectoryInfo& r);
void serialize_record(std::string& out, const AppConfig& r);  // compact form
void serialize_record(std::string& out, const UpdatePrefs& r);
void serialize_record(std::string& out, const LocalDataExport& r);
void serialize_record(std::string& out, const InitStatus& r);

// Statistics.
void serialize_record(std::string& out, const CharacterStat& r);
void serialize_record(std::string& out, const AscensionStat& r);
void serialize_record(std::string& out, const CharacterAscensionStat& r);
void serialize_record(std::string& out, const PeriodStat& r);
void serialize_record(std::string& out, const KillerStat& r);
void serialize_record(std::string& out, const EncounterDamageStat& r);
void serialize_record(std::string& out, const ActDeathStat& r);
void serialize_record(std::string& out, const DeathHpPoint& r);
void serialize_record(std::string& out, const CardPickStat& r);
void serialize_record(std::string& out, const DeckSizePoint& r);
void serialize_record(std::string& out, const DeckCardStat& r);
void serialize_record(std::string& out, const RelicStat& r);
void serialize_record(std::string& out, const PotionStat& r);
void serialize_record(std::string& out, const ActHpStat& r);
void serialize_record(std::string& out, const ActGoldStat& r);
void serialize_record(std::string& out, const RunDurationPoint& r);
void serialize_record(std::string& out, const StatsSummary& r);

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
