// Run-file reading throughput next to simdjson's DOM parser and nlohmann-json on the same
// generated corpus. The in-memory group parses bytes already in memory (no file I/O for any
// of the three); the file group reads each file from disk and parses it, for all three.
// VARN_BENCH_CORPUS may name a folder of .run files to measure instead of the generated one.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "corpus.hpp"
#include "rates.hpp"
#include "records/read_run_file.hpp"

namespace {

using varn::bench::CorpusFile;

struct Corpus {
  std::vector<CorpusFile> files;
  std::vector<simdjson::padded_string> padded;  // simdjson's input form, made up front
  std::uint64_t bytes = 0;
};

const Corpus& corpus() {
  static const Corpus c = [] {
    Corpus out;
    const char* given = std::getenv("VARN_BENCH_CORPUS");  // a folder of .run files to use instead
    const auto root = given && *given ? std::filesystem::path(given)
                                      : varn::bench::generated_corpus(
                                            "read-300", "--count 300 --seed 42 --multiplayer-share 0.1");
    out.files = varn::bench::load_corpus(root);
    for (const auto& f : out.files) out.padded.emplace_back(f.bytes);
    out.bytes = varn::bench::total_bytes(out.files);
    return out;
  }();
  return c;
}

// One iteration parses the whole corpus; `parse(i)` handles file i and says whether it parsed.
template <class Parse>
void measure(benchmark::State& state, Parse parse) {
  const auto& c = corpus();
  std::size_t failures = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < c.files.size(); ++i) failures += parse(i) ? 0 : 1;
  }
  if (failures) state.SkipWithError("a corpus file failed to parse");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * c.files.size()), benchmark::Counter::kIsRate);
}

template <class T>
bool kept(T&& value, bool ok) {
  benchmark::DoNotOptimize(value);
  return ok;
}

void memory_varn(benchmark::State& state) {
  measure(state, [](std::size_t i) {
    auto run = varn::parse_run_file(corpus().files[i].bytes);
    return kept(run, run.ok());
  });
}

void memory_simdjson(benchmark::State& state) {
  simdjson::dom::parser parser;
  measure(state, [&](std::size_t i) {
    auto doc = parser.parse(corpus().padded[i]);
    return kept(doc, !doc.error());
  });
}

void memory_nlohmann(benchmark::State& state) {
  measure(state, [](std::size_t i) {
    const std::string& bytes = corpus().files[i].bytes;
    auto doc = nlohmann::json::parse(bytes.data(), bytes.data() + bytes.size(), nullptr, false);
    return kept(doc, !doc.is_discarded());
  });
}

void file_varn(benchmark::State& state) {
  measure(state, [](std::size_t i) {
    auto run = varn::read_run_file(corpus().files[i].path);
    return kept(run, run.ok());
  });
}

void file_simdjson(benchmark::State& state) {
  simdjson::dom::parser parser;
  measure(state, [&](std::size_t i) {
    auto doc = parser.load(corpus().files[i].path.string());
    return kept(doc, !doc.error());
  });
}

void file_nlohmann(benchmark::State& state) {
  measure(state, [](std::size_t i) {
    auto doc = nlohmann::json::parse(varn::bench::read_bytes(corpus().files[i].path), nullptr, false);
    return kept(doc, !doc.is_discarded());
  });
}

// The aim's two sides in turns, one whole corpus each per round (see PairedRounds).
void memory_paired(benchmark::State& state) {
  const auto& c = corpus();
  simdjson::dom::parser parser;
  varn::bench::PairedRounds rounds;
  std::size_t failures = 0;
  for (auto _ : state) {
    rounds.round(
        [&] {
          for (const auto& f : c.files) {
            auto run = varn::parse_run_file(f.bytes);
            failures += kept(run, run.ok()) ? 0 : 1;
          }
        },
        [&] {
          for (const auto& padded : c.padded) {
            auto doc = parser.parse(padded);
            failures += kept(doc, !doc.error()) ? 0 : 1;
          }
        });
  }
  if (failures) state.SkipWithError("a corpus file failed to parse");
  rounds.report(state);
}

BENCHMARK(memory_varn)->Name("memory/varn_parse_run_file")->Unit(benchmark::kMillisecond);
BENCHMARK(memory_simdjson)->Name("memory/simdjson_dom_parse")->Unit(benchmark::kMillisecond);
BENCHMARK(memory_nlohmann)->Name("memory/nlohmann_json_parse")->Unit(benchmark::kMillisecond);
BENCHMARK(memory_paired)->Name("memory/paired_varn_simdjson")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(file_varn)->Name("file/varn_read_run_file")->Unit(benchmark::kMillisecond);
BENCHMARK(file_simdjson)->Name("file/simdjson_dom_load")->Unit(benchmark::kMillisecond);
BENCHMARK(file_nlohmann)->Name("file/nlohmann_read_and_parse")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto& c = corpus();
  std::printf("corpus: %zu files, %.1f MB (mean %.1f KB)\n", c.files.size(),
              static_cast<double>(c.bytes) / 1e6,
              static_cast<double>(c.bytes) / 1e3 / static_cast<double>(c.files.size()));
  // The reference's speed depends on the widest vector unit the processor has: say which.
  const simdjson::implementation* kernel = simdjson::get_active_implementation();
  std::printf("simdjson kernel: %s (%s)\n", kernel->name().c_str(), kernel->description().c_str());
  varn::bench::KeepingReporter reporter;
  if (int rc = varn::bench::run_with(reporter, argc, argv)) return rc;

  auto mbps = [&](const char* name) { return reporter.get(name, "bytes_per_second") / 1e6; };
  std::printf("\nthroughput (MB/s):\n");
  for (const char* name : {"memory/varn_parse_run_file", "memory/simdjson_dom_parse",
                           "memory/nlohmann_json_parse", "file/varn_read_run_file",
                           "file/simdjson_dom_load", "file/nlohmann_read_and_parse"}) {
    std::printf("  %-32s %10.1f\n", name, mbps(name));
  }
  std::printf("ratios:\n");
  varn::bench::print_ratio("  in memory: varn / simdjson", mbps("memory/varn"),
                           mbps("memory/simdjson"), ">= 0.5x");
  varn::bench::print_ratio("  in memory: varn / nlohmann", mbps("memory/varn"),
                           mbps("memory/nlohmann"), ">= 5x");
  varn::bench::print_ratio("  with file I/O: varn / simdjson", mbps("file/varn"),
                           mbps("file/simdjson"), ">= 0.5x");
  varn::bench::print_ratio("  with file I/O: varn / nlohmann", mbps("file/varn"),
                           mbps("file/nlohmann"), ">= 5x");
  // The aim from the paired rounds; without them (filtered out), from the two runs above.
  const double mb = static_cast<double>(c.bytes) / 1e6;
  const double varn_ms = reporter.get("memory/paired_varn_simdjson", "a_ms");
  const double simdjson_ms = reporter.get("memory/paired_varn_simdjson", "b_ms");
  const bool paired = varn_ms > 0 && simdjson_ms > 0;
  std::printf("\naims:\n");
  varn::bench::print_aim(paired ? "reader: full records / simdjson DOM, in turns"
                                : "reader: full records / simdjson DOM, 1 thread",
                         paired ? mb / (varn_ms / 1e3) : mbps("memory/varn"),
                         paired ? mb / (simdjson_ms / 1e3) : mbps("memory/simdjson"), "MB/s", 0.5, false);
  return 0;
}
