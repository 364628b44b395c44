// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A console reporter that also keeps, per benchmark, the median real time of
// one iteration, so that a program can print ratios of figures measured in
// the same run beside their goals. With repetitions it keeps the median
// aggregate, otherwise the single run's mean.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((single || median) && run.iterations > 0) {
        seconds_[run.run_name.function_name] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration of the benchmark registered as `name`; 0 when it
  // did not run.
  double Seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0.0 : it->second;
  }

  // One line: what / per = ratio, beside the goal it must stay within.
  void PrintRatio(const std::string& what, const std::string& of, const std::string& per,
                  double goal) const {
    const double a = Seconds(of);
    const double b = Seconds(per);
    if (a <= 0 || b <= 0) {
      std::printf("%s: not measured\n", what.c_str());
      return;
    }
    std::printf("%s: %.2f (goal: at most %.2f) %s\n", what.c_str(), a / b, goal,
                a / b <= goal ? "within" : "OVER");
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace bench
