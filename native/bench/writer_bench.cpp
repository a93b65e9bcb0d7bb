// JSON writing over a generated run corpus: raw documents (get_raw_run_data) beside
// nlohmann-json's dump of the same documents, run details and a list of summaries.
// The corpus folder comes from VARN_BENCH_RUNS, else tools/gen_runs.py makes one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "json/parse.hpp"
#include "json/writer.hpp"
#include "records/read_run_file.hpp"
#include "records/run_detail.hpp"
#include "records/run_summary.hpp"
#include "records/serialize.hpp"

namespace varn {
namespace {

namespace fs = std::filesystem;
constexpr const char* kSteamId = "76561198000000001";

fs::path corpus_folder() {
  // A folder named by the variable is used as given, and nothing is generated for it.
  if (const char* dir = std::getenv("VARN_BENCH_RUNS")) return dir;
  const fs::path dir = fs::temp_directory_path() / "varn-writer-bench-runs";
  // An existing folder is reused, so new generator options below take effect only after the old
  // folder is deleted.
  if (!fs::exists(dir)) {
    // Three steps up from native/bench/writer_bench.cpp drop the file name, bench and native,
    // leaving the folder that holds tools.
    const fs::path root = fs::path(__FILE__).parent_path().parent_path().parent_path();
    const std::string cmd = "python3 '" + (root / "tools" / "gen_runs.py").string() + "' --out '" +
                            dir.string() + "' --count 200 --seed 11 --multiplayer-share 0.2" +
                            " --steam-id " + kSteamId + " > /dev/null";
    if (std::system(cmd.c_str()) != 0) std::cerr << "corpus generation failed\n";
  }
  return dir;
}

// The four vectors share one order: index i is the same run file in each. raw_bytes sums the
// source text of those files, not the size of what the writers produce.
struct Corpus {
  std::vector<json::Value> documents;
  std::vector<nlohmann::json> nlohmann_documents;
  std::vector<RunDetail> details;
  std::vector<RunSummary> summaries;
  std::size_t raw_bytes = 0;
};

// Converts recursively by visiting the variant, with one overload per kind of value. Signed and
// unsigned integers have their own overloads because a double could not hold every 64-bit value
// exactly.
nlohmann::json to_nlohmann(const json::Value& v) {
  struct Convert {
    nlohmann::json operator()(std::nullptr_t) const { return nullptr; }
    nlohmann::json operator()(bool b) const { return b; }
    nlohmann::json operator()(std::uint64_t n) const { return n; }
    nlohmann::json operator()(std::int64_t n) const { return n; }
    nlohmann::json operator()(double d) const { return d; }
    nlohmann::json operator()(const std::string& s) const { return s; }
    nlohmann::json operator()(const json::Array& a) const {
      // A default nlohmann::json is null, so without this an empty array would be dumped as null
      // instead of []. The object overload starts from object() for the same reason.
      nlohmann::json out = nlohmann::json::array();
      for (const auto& e : a) out.push_back(to_nlohmann(e));
      return out;
    }
    nlohmann::json operator()(const json::Object& o) const {
      nlohmann::json out = nlohmann::json::object();
      // nlohmann::json keeps object keys sorted, so its dump can order members differently from
      // the source document.
      for (const auto& [k, e] : o) out[k] = to_nlohmann(e);
      return out;
    }
  };
  return std::visit(Convert{}, v.v);
}

const Corpus& corpus() {
  // Loaded on the first call and shared by every benchmark after that. The callers fetch it before
  // their timed loop starts, so the loading is not measured.
  static const Corpus c = [] {
    Corpus out;
    for (const auto& entry : fs::directory_iterator(corpus_folder())) {
      if (entry.path().extension() != ".run") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      Result<json::Value> doc = json::parse_value(text);
      Result<RunFile> run = read_run_file(entry.path());
      // A file counts only if both the generic and the typed reader accept it; skipping it before
      // the first push_back keeps the vectors aligned.
      if (!doc || !run) continue;
      // The file name is the run id: 1700000000.run gives 1700000000. The stem must begin with
      // digits, because std::stoull throws otherwise.
      const std::uint64_t id = std::stoull(entry.path().stem().string());
      out.raw_bytes += text.size();
      // Converted before the next line moves the document away.
      out.nlohmann_documents.push_back(to_nlohmann(*doc));
      out.documents.push_back(std::move(*doc));
      out.details.push_back(build_run_detail(*run, id, kSteamId));
      out.summaries.push_back(build_run_summary(*run, id, kSteamId));
    }
    // Goes to stderr so that it stays out of the benchmark report on stdout.
    std::cerr << out.documents.size() << " runs, " << out.raw_bytes / 1024 << " KiB of run files\n";
    return out;
  }();
  return c;
}

// Writes every item once per iteration; reports the bytes written.
template <class Items, class Write>
void write_each(benchmark::State& state, const Items& items, Write write) {
  // Adds up over all iterations, since SetBytesProcessed expects the total and works out the rate
  // itself.
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& item : items) {
      // The string is created and destroyed inside the loop, so the cost of its memory is part of
      // the measurement.
      const std::string text = write(item);
      bytes += text.size();
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_WriteRawDocuments(benchmark::State& state) {
  write_each(state, corpus().documents, [](const json::Value& v) { return json::write_value(v); });
}
BENCHMARK(BM_WriteRawDocuments)->Unit(benchmark::kMillisecond);

void BM_NlohmannDumpRawDocuments(benchmark::State& state) {
  // dump() without arguments writes compact JSON, with no indentation.
  write_each(state, corpus().nlohmann_documents, [](const nlohmann::json& v) { return v.dump(); });
}
BENCHMARK(BM_NlohmannDumpRawDocuments)->Unit(benchmark::kMillisecond);

void BM_WriteRunDetails(benchmark::State& state) {
  write_each(state, corpus().details, [](const RunDetail& d) { return to_json(d); });
}
BENCHMARK(BM_WriteRunDetails)->Unit(benchmark::kMillisecond);

void BM_WriteSummaryList(benchmark::State& state) {
  // write_each makes one call per item, so the whole list is wrapped as a single item and to_json
  // writes it as one array. The copy is made before timing starts.
  const std::vector<std::vector<RunSummary>> one_list = {corpus().summaries};
  write_each(state, one_list, [](const std::vector<RunSummary>& list) { return to_json(list); });
}
BENCHMARK(BM_WriteSummaryList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varn

BENCHMARK_MAIN();
