// Asset lookup: the catalogue's perfect hash beside a std::unordered_map over the same
// 87 paths, hits and misses; and the cost of answering one request (decompression).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "manifest/pack.hpp"

namespace varn::manifest {
namespace {

// Times path lookups in a packed asset catalogue and in a hash map built from its entries, then
// the serving of one large asset. The benchmarks share one fixture, built on first use and
// read-only afterwards. Each fetches it before its timing loop, so packing stays out of the
// figures. The map borrows its keys and pointers from the pack, which must therefore outlive it.
struct Fixture {
  std::vector<std::string> hits, misses;
  std::unique_ptr<PackedAssets> packed;
  std::unordered_map<std::string_view, const Asset*> reference;
};

// The web build's shape: 87 paths, a 1.2 MB entry module among small chunks.
const Fixture& fixture() {
  static const Fixture f = [] {
    Fixture out;
    // The fixed seed repeats the same paths and sizes from run to run, which keeps figures
    // comparable.
    std::mt19937_64 rng(7);
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 86; ++i) {
      std::string path =
          "/assets/chunk" + std::to_string(i) + "-" + std::to_string(rng() % 100000) + ".js";
      files.emplace_back(path, std::string(2000 + rng() % 20000, 'x'));
      out.hits.push_back(path);
      out.misses.push_back("/assets/missing" + std::to_string(i) + ".js");
    }
    std::string entry;
    // Whole statements of at most 22 bytes are appended, so the text ends at most 21 bytes past
    // the bound.
    while (entry.size() < 1186924)
      entry +=
          "const v" + std::to_string(rng() % 99991) + " = f(" + std::to_string(rng() % 97) + ");\n";
    files.emplace_back("/index.html", "<!doctype html><html></html>");
    files.emplace_back("/assets/index-B1.js", entry);
    out.packed = std::move(PackedAssets::from_files(files, 5)).value();
    for (const Asset& a : out.packed->catalogue().entries) out.reference.emplace(a.path, &a);
    return out;
  }();
  return f;
}

void BM_PerfectHashLookup(benchmark::State& state, bool hit) {
  const Fixture& f = fixture();
  const auto& keys = hit ? f.hits : f.misses;
  const AssetCatalogue& catalogue = f.packed->catalogue();
  std::size_t i = 0;
  for (auto _ : state) {
    // The index wraps, so with 86 keys the 87th lookup takes key 0 again; the map benchmark pays
    // for the same key selection.
    benchmark::DoNotOptimize(catalogue.get(keys[i++ % keys.size()]));
  }
}

void BM_UnorderedMapLookup(benchmark::State& state, bool hit) {
  const Fixture& f = fixture();
  const auto& keys = hit ? f.hits : f.misses;
  std::size_t i = 0;
  for (auto _ : state) {
    auto it = f.reference.find(keys[i++ % keys.size()]);
    benchmark::DoNotOptimize(it == f.reference.end() ? nullptr : it->second);
  }
}

void BM_ServeEntryModule(benchmark::State& state) {
  const AssetCatalogue& catalogue = fixture().packed->catalogue();
  for (auto _ : state) {
    AssetResponse r = serve_asset(catalogue, "varn://localhost/assets/index-B1.js");
    benchmark::DoNotOptimize(r.body.data());
  }
  // Counts uncompressed bytes using the bound from fixture(); change both together.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1186924);
}

BENCHMARK_CAPTURE(BM_PerfectHashLookup, hit, true);
BENCHMARK_CAPTURE(BM_UnorderedMapLookup, hit, true);
BENCHMARK_CAPTURE(BM_PerfectHashLookup, miss, false);
BENCHMARK_CAPTURE(BM_UnorderedMapLookup, miss, false);
BENCHMARK(BM_ServeEntryModule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varn::manifest

BENCHMARK_MAIN();
