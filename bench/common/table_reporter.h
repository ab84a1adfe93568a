#pragma once
// The console table of a Google Benchmark program, keeping each benchmark's real
// time per iteration in microseconds for the program's own ratios: the median
// when runs are repeated (as bench/run.sh reads them), else the one run.
//
//   qk::bench::TableReporter table;
//   benchmark::RunSpecifiedBenchmarks(&table);
//   const double ratio = table.Micros("BM_Figure") / table.Micros("BM_Reference");
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qk::bench {

class TableReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the library's own reporter does by default.
    TableReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && (run.run_type != Run::RT_Iteration || medians_.count(name))) continue;
            if (median) medians_.insert(name);
            const double unit = run.time_unit == benchmark::kNanosecond    ? 1e-3
                                : run.time_unit == benchmark::kMicrosecond ? 1.0
                                : run.time_unit == benchmark::kMillisecond ? 1e3
                                                                           : 1e6;
            micros_[name] = run.GetAdjustedRealTime() * unit;
        }
    }

    // Microseconds per iteration of a benchmark in the table, 0 when it did not run.
    double Micros(const std::string& name) const {
        auto it = micros_.find(name);
        return it == micros_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> micros_;
    std::set<std::string> medians_;
};

} // namespace qk::bench
