#pragma once
// A console reporter that also keeps each benchmark's counters, so that a benchmark
// program can print ratios between side-by-side measurements once all have run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace varn::bench {

class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  KeepingReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the figures go to logs
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      auto& kept = counters_[run.benchmark_name()];
      for (const auto& [key, counter] : run.counters) kept[key] = counter.value;
      kept["real_time_ns"] = run.GetAdjustedRealTime() *
                             benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                             benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  // The counter of the first benchmark whose name starts with `name`, or 0.
  double get(const std::string& name, const std::string& counter) const {
    for (const auto& [full, kept] : counters_) {
      if (full.rfind(name, 0) != 0) continue;
      auto it = kept.find(counter);
      return it == kept.end() ? 0.0 : it->second;
    }
    return 0.0;
  }

 private:
  std::map<std::string, std::map<std::string, double>> counters_;
};

inline void print_ratio(const char* label, double a, double b, const char* goal) {
  if (a <= 0 || b <= 0) {
    std::printf("%-52s n/a\n", label);
    return;
  }
  std::printf("%-52s %8.2fx   (goal %s)\n", label, a / b, goal);
}

inline int run_with(KeepingReporter& reporter, int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace varn::bench
