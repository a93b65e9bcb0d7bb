#pragma once
// A console reporter that also keeps each benchmark's counters, so that a benchmark
// program can print ratios between side-by-side measurements once all have run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace varn::bench {

class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  KeepingReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the figures go to logs
  // With --benchmark_repetitions the median of the repetitions is kept (it also arrives
  // alone under --benchmark_report_aggregates_only); otherwise the one run.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.str();
      if (!median && from_median_.count(name)) continue;
      if (median) from_median_.insert(name);
      auto& kept = counters_[name];
      for (const auto& [key, counter] : run.counters) kept[key] = counter.value;
      const double to_ns = benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                           benchmark::GetTimeUnitMultiplier(run.time_unit);
      kept["real_time_ns"] = run.GetAdjustedRealTime() * to_ns;
      kept["cpu_time_ns"] = run.GetAdjustedCPUTime() * to_ns;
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
  std::set<std::string> from_median_;
};

// One line per aim, prefixed "AIM" so that tools/bench.sh can gather them after all
// programs ran: the figure, its reference, figure / reference, and the aim for that ratio.
// `at_most`: the ratio must not exceed `aim`; else it must reach it.
inline void print_aim(const char* what, double figure, double reference, const char* unit, double aim,
                      bool at_most) {
  if (figure <= 0 || reference <= 0) {
    std::printf("AIM %-46s n/a\n", what);
    return;
  }
  const double ratio = figure / reference;
  const bool met = at_most ? ratio <= aim : ratio >= aim;
  std::printf("AIM %-46s %10.2f %-5s ref %10.2f %-5s ratio %6.2fx  aim %s %.2fx  %s\n", what, figure, unit, reference,
              unit, ratio, at_most ? "<=" : ">=", aim, met ? "met" : "MISSED");
}

// Two measured sides timed in turns (A B A B ...) inside one benchmark, so that both meet
// the machine as it is at that moment: on a shared machine whose speed drifts, benchmarks
// run one after the other can put a side's slow minute against the other's fast one. Keeps
// the median seconds of each side's rounds.
class PairedRounds {
 public:
  template <class A, class B>
  void round(A&& a, B&& b) {
    time(a_, a);
    time(b_, b);
  }
  // Counters "a_ms" and "b_ms": each side's median round.
  void report(benchmark::State& state) const {
    state.counters["a_ms"] = median(a_) * 1e3;
    state.counters["b_ms"] = median(b_) * 1e3;
  }

 private:
  using Clock = std::chrono::steady_clock;
  template <class Side>
  static void time(std::vector<double>& into, Side&& side) {
    const auto start = Clock::now();
    side();
    into.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  static double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  }
  std::vector<double> a_, b_;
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
