#pragma once

// What every benchmark program shares: repetitions reported by their statistics with the best
// among them, and a reporter that keeps each benchmark's best, median and worst for the summary
// lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The least of the repetitions' times: the run least disturbed by other work.
inline double Best(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

inline double Worst(const std::vector<double>& times) {
    return *std::max_element(times.begin(), times.end());
}

// Shows the benchmark by its statistics over the repetitions alone, the best and the worst
// among them.
inline benchmark::internal::Benchmark* ReportBest(benchmark::internal::Benchmark* run) {
    return run->ComputeStatistics("best", Best)
        ->ComputeStatistics("worst", Worst)
        ->DisplayAggregatesOnly(true);
}

struct Figures {
    double best = 0.0;
    double median = 0.0;
    double worst = 0.0;
    double computeMedian = 0.0;
};

// Prints the usual table and keeps each benchmark's best, median and worst in milliseconds, with
// the median of its counter compute_ms where it has one; a benchmark that did not run has zeros.
class FiguresReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate) {
                continue;
            }
            const double ms = run.GetAdjustedRealTime() /
                              benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
            Figures& figures = m_figures[run.run_name.function_name];
            if (run.aggregate_name == "best") {
                figures.best = ms;
            } else if (run.aggregate_name == "worst") {
                figures.worst = ms;
            } else if (run.aggregate_name == "median") {
                figures.median = ms;
                const auto compute = run.counters.find("compute_ms");
                figures.computeMedian = compute != run.counters.end() ? compute->second.value : 0;
            }
        }
    }

    Figures Of(const std::string& name) const {
        const auto found = m_figures.find(name);
        return found != m_figures.end() ? found->second : Figures{};
    }

private:
    std::map<std::string, Figures> m_figures;
};

}  // namespace bench
