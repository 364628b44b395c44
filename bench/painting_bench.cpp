// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Painting cost against the floor of one full image fill, at three surface
// sizes: a full repaint after a resize (frame, holes, selector, every piece of
// a full board) and the single hole fill of a move. Prints a table of the
// ratios to the image fill at the end, from the medians of five repetitions,
// and the full repaint at 3840 x 2160 against its goal.

#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdio>
#include <string>

#include "image_floor.h"
#include "median_reporter.h"
#include "view/painting.h"

namespace {

using bench::ImageFill;
using bench::Size;
constexpr Size Sizes[] = {{614, 486}, {1920, 1080}, {3840, 2160}};

// A full board of all three codes.
void FillBoard() {
  rules::InitBoardModel();
  const int32_t codes[] = {rules::HumanCode, rules::ComputerCode, rules::NeutralCode};
  for (int16_t col = 1; col <= rules::Cols; ++col)
    for (int16_t row = 1; row <= rules::Rows; ++row)
      rules::Board(col, row) = codes[(col + row) % 3];
}

void FullRepaint(benchmark::State& state, Size size) {
  FillBoard();
  view::Surface surface(size.w, size.h);
  view::BoardLayout layout;
  view::LayoutBoard(layout, surface.InnerWidth(), surface.InnerHeight());
  for (auto _ : state) {
    int16_t selectorCol = 0;
    view::DrawBoardFrame(surface, layout);
    view::DrawHoles(surface, layout);
    view::DrawSelector(surface, layout, 4, selectorCol);
    view::RepaintPieces(surface);
    benchmark::ClobberMemory();
  }
}

void SingleFillHole(benchmark::State& state, Size size) {
  rules::InitBoardModel();
  view::Surface surface(size.w, size.h);
  view::BoardLayout layout;
  view::LayoutBoard(layout, surface.InnerWidth(), surface.InnerHeight());
  view::DrawBoardFrame(surface, layout);
  view::DrawHoles(surface, layout);
  // Alternating colours, so every fill repaints the whole hole.
  bool human = true;
  for (auto _ : state) {
    view::FillHole(surface, 4, 1, human ? rules::HumanColour : rules::ComputerColour);
    human = !human;
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto settings = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);
  };
  for (const Size size : Sizes) {
    settings(
        benchmark::RegisterBenchmark(bench::SizedName("ImageFill", size).c_str(), ImageFill, size));
    settings(benchmark::RegisterBenchmark(bench::SizedName("FullRepaint", size).c_str(),
                                          FullRepaint, size));
    settings(benchmark::RegisterBenchmark(bench::SizedName("FillHole", size).c_str(),
                                          SingleFillHole, size));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-11s %14s %14s %14s %16s %14s\n", "size", "image fill us", "repaint us",
              "fill hole us", "repaint / fill", "hole / fill");
  for (const Size size : Sizes) {
    const double fill = reporter.Seconds(bench::SizedName("ImageFill", size));
    const double repaint = reporter.Seconds(bench::SizedName("FullRepaint", size));
    const double hole = reporter.Seconds(bench::SizedName("FillHole", size));
    if (fill <= 0) continue;
    const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
    std::printf("%-11s %14.1f %14.1f %14.1f %16.2f %14.3f\n", name.c_str(), fill * 1e6,
                repaint * 1e6, hole * 1e6, repaint / fill, hole / fill);
  }
  const Size big = Sizes[2];
  reporter.PrintRatio("full repaint / image fill at 3840x2160",
                      bench::SizedName("FullRepaint", big), bench::SizedName("ImageFill", big),
                      2.5);
  return 0;
}
