/*
 * Turns records into JSON text appended to a string the caller owns, without clearing what it
 * already holds. serialize_record opens an object and walks the record's field table, handing each
 * value to put; overload resolution then picks the scalar writer, or recurses through optionals
 * and lists back into serialize_record for nested records. InitStatus, a variant, and the indented
 * config text are written by hand instead of from a table.
 */
#include "records/serialize.hpp"

#include <optional>
#include <type_traits>
#include <variant>

#include "json/writer.hpp"
#include "records/run_summary.hpp"

namespace varn {
namespace {

using json::ObjectWriter;

// Pass no string literal to put: a pointer converts to bool by a standard conversion, which beats
// the conversion to std::string, so the bool overload would win. Literals go to json::write_string
// directly, as in the InitStatus writer below.
void put(std::string& out, const std::string& s) { json::write_string(out, s); }
void put(std::string& out, Id id) { json::write_string(out, id.view()); }
void put(std::string& out, bool b) { json::write_bool(out, b); }
void put(std::string& out, std::uint32_t n) { json::write_uint(out, n); }
// Kept apart from the signed overloads so that ids above 2^63 - 1 are not printed as negative
// numbers.
void put(std::string& out, std::uint64_t n) { json::write_uint(out, n); }
void put(std::string& out, std::int32_t n) { json::write_int(out, n); }
void put(std::string& out, std::int64_t n) { json::write_int(out, n); }
void put(std::string& out, double d) { json::write_double(out, d); }
void put(std::string& out, RunResult r) { json::write_string(out, run_result_text(r)); }
void put(std::string& out, const json::Value& v) { json::write_value(out, v); }

// Declared before their bodies because they call one another, for example for an optional list of
// records. For standard library types, argument-dependent lookup searches std and would not find
// an overload declared later in this unnamed namespace.
template <JsonRecord T>
void put(std::string& out, const T& record);
template <class T>
void put(std::string& out, const std::optional<T>& value);
template <class T, class A>
void put(std::string& out, const std::vector<T, A>& list);

template <JsonRecord T>
void put(std::string& out, const T& record) {
  serialize_record(out, record);
}

// Absent optional fields of the run-file records are written null, the key kept.
template <class T>
void put(std::string& out, const std::optional<T>& value) {
  if (value) {
    put(out, *value);
  } else {
    json::write_null(out);
  }
}

// The allocator is deduced, so lists with an allocator of their own match as well as plain
// vectors. Elements keep their order.
template <class T, class A>
void put(std::string& out, const std::vector<T, A>& list) {
  json::write_array(out, list, [](std::string& o, const T& element) { put(o, element); });
}

// What a field marked kOmitEmpty leaves out: none, false, an empty text or list. Numbers
// and records are never empty.
template <class T>
bool holds_nothing(const T& value) {
  // Looks one level deep only: an optional holding an empty text counts as present and is written,
  // and so is the number 0.
  if constexpr (std::is_same_v<T, bool>) {
    return !value;
  } else if constexpr (requires { value.has_value(); }) {
    return !value.has_value();
  } else if constexpr (requires { value.empty(); }) {
    return value.empty();
  } else {
    return false;
  }
}

}  // namespace

// The body lives in this file, so other files can link only against the instantiations listed
// below. A new record type needs a line there besides its field table.
template <JsonRecord T>
void serialize_record(std::string& out, const T& r) {
  ObjectWriter o(out);
  for_each_field<T>([&](const auto& f) {
    const auto& value = r.*(f.member);
    // Leaves the lambda for this one field, not the whole walk. It must come before o.key, or a
    // key without a value would remain in the output.
    if (f.writing == kOmitEmpty && holds_nothing(value)) return;
    put(o.key(f.key), value);
  });
  o.end();
}

// Every record with a field table, for the files that write them.
template void serialize_record(std::string&, const Enchantment&);
template void serialize_record(std::string&, const DeckCard&);
template void serialize_record(std::string&, const CardRef&);
template void serialize_record(std::string&, const PlayerRelic&);
template void serialize_record(std::string&, const Player&);
template void serialize_record(std::string&, const LocalizedText&);
template void serialize_record(std::string&, const CardChoice&);
template void serialize_record(std::string&, const RelicChoice&);
template void serialize_record(std::string&, const PotionChoice&);
template void serialize_record(std::string&, const AncientChoice&);
template void serialize_record(std::string&, const EventChoice&);
template void serialize_record(std::string&, const PlayerStats&);
template void serialize_record(std::string&, const Room&);
template void serialize_record(std::string&, const MapPoint&);
template void serialize_record(std::string&, const RunSummary&);
template void serialize_record(std::string&, const RunDetail&);
template void serialize_record(std::string&, const FilterOptions&);
template void serialize_record(std::string&, const RunsPage&);
template void serialize_record(std::string&, const RunDirectoryInfo&);
template void serialize_record(std::string&, const AppConfig&);
template void serialize_record(std::string&, const UpdatePrefs&);
template void serialize_record(std::string&, const LocalDataExport&);
template void serialize_record(std::string&, const CharacterStat&);
template void serialize_record(std::string&, const AscensionStat&);
template void serialize_record(std::string&, const CharacterAscensionStat&);
template void serialize_record(std::string&, const PeriodStat&);
template void serialize_record(std::string&, const KillerStat&);
template void serialize_record(std::string&, const EncounterDamageStat&);
template void serialize_record(std::string&, const ActDeathStat&);
template void serialize_record(std::string&, const DeathHpPoint&);
template void serialize_record(std::string&, const CardPickStat&);
template void serialize_record(std::string&, const DeckSizePoint&);
template void serialize_record(std::string&, const DeckCardStat&);
template void serialize_record(std::string&, const RelicStat&);
template void serialize_record(std::string&, const PotionStat&);
template void serialize_record(std::string&, const ActHpStat&);
template void serialize_record(std::string&, const ActGoldStat&);
template void serialize_record(std::string&, const RunDurationPoint&);
template void serialize_record(std::string&, const StatsSummary&);

// The status word tells the reader which other keys to expect: "choose_profile" comes with
// steam_id and profiles, "no_steam_ids" with nothing more.
void serialize_record(std::string& out, const InitStatus& r) {
  ObjectWriter o(out);
  struct States {
    // Refers to the writer opened above, so every alternative adds its keys to that same object,
    // which is closed once after the visit.
    ObjectWriter& o;
    void operator()(const InitReady& s) const {
      json::write_string(o.key("status"), "ready");
      put(o.key("config"), s.config);
    }
    void operator()(const InitChooseSteamId& s) const {
      json::write_string(o.key("status"), "choose_steam_id");
      put(o.key("steam_ids"), s.steam_ids);
    }
    void operator()(const InitChooseProfile& s) const {
      json::write_string(o.key("status"), "choose_profile");
      put(o.key("steam_id"), s.steam_id);
      put(o.key("profiles"), s.profiles);
    }
    void operator()(const InitNoSteamIds&) const {
      json::write_string(o.key("status"), "no_steam_ids");
    }
  };
  std::visit(States{o}, r);
  o.end();
}

// These two give other files a way to write a bare top-level array, since put is visible only in
// this file.
void serialize_record(std::string& out, const std::vector<RunSummary>& list) { put(out, list); }
void serialize_record(std::string& out, const std::vector<std::string>& list) { put(out, list); }

// Builds the layout by hand with two-space indents and no final newline. The keys do not come from
// AppConfig's field table, so a field added there must be added here too.
std::string app_config_pretty(const AppConfig& config) {
  std::string out;
  out.reserve(128);
  out.append("{\n  \"steam_id\": ");
  json::write_string(out, config.steam_id);
  out.append(",\n  \"profile\": ");
  json::write_string(out, config.profile);
  // The comma is written together with the key, so that leaving the path out leaves no trailing
  // comma after profile. An absent path drops the key instead of writing null.
  if (config.custom_history_path) {
    out.append(",\n  \"custom_history_path\": ");
    json::write_string(out, *config.custom_history_path);
  }
  out.append("\n}");
  return out;
}

}  // namespace varn
