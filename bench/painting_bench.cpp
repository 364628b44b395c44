// Painting cost against the floor of one full image fill, at three surface
// sizes: a full repaint after a resize (frame, holes, selector, every piece of
// a full board) and the single hole fill of a move. Prints a table of the
// ratios to the image fill at the end.

#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "view/painting.h"

namespace {

struct Size {
  int w;
  int h;
};
constexpr Size Sizes[] = {{614, 486}, {1920, 1080}, {3840, 2160}};

std::string Key(const char* what, Size size) {
  return std::string(what) + "/" + std::to_string(size.w) + "x" + std::to_string(size.h);
}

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

void ImageFill(benchmark::State& state, Size size) {
  QImage image(size.w, size.h, QImage::Format_RGB32);
  bool green = true;
  for (auto _ : state) {
    image.fill(green ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    green = !green;
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
}

// Keeps the mean real time of every run, for the table at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds[run.run_name.function_name] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Size size : Sizes) {
    benchmark::RegisterBenchmark(Key("ImageFill", size).c_str(), ImageFill, size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Key("FullRepaint", size).c_str(), FullRepaint, size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(Key("FillHole", size).c_str(), SingleFillHole, size)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-11s %14s %14s %14s %16s %14s\n", "size", "image fill us", "repaint us",
              "fill hole us", "repaint / fill", "hole / fill");
  for (const Size size : Sizes) {
    const auto find = [&](const char* what) {
      const auto it = reporter.seconds.find(Key(what, size));
      return it == reporter.seconds.end() ? 0.0 : it->second;
    };
    const double fill = find("ImageFill");
    const double repaint = find("FullRepaint");
    const double hole = find("FillHole");
    if (fill <= 0) continue;
    const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
    std::printf("%-11s %14.1f %14.1f %14.1f %16.2f %14.3f\n", name.c_str(), fill * 1e6,
                repaint * 1e6, hole * 1e6, repaint / fill, hole / fill);
  }
  return 0;
}
