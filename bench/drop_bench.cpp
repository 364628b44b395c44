// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program's interactive cost on a real main window (offscreen
// platform): one human drop with the computer's reply, repainted on screen
// (the changed holes only), at the initial size and at 3840 x 2160; a paint
// of the whole window; and a full resize repaint near 3840 x 2160, against
// one image fill of that size measured in the same run. Message boxes are
// closed at once, so a game's end costs only the box's construction. Each
// runs five times and reports mean, median and spread: the machine is shared,
// read the median; the ratio at the end is of the medians.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/key_codes.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "image_floor.h"
#include "median_reporter.h"
#include "opponent/random_source.h"
#include "rules/board.h"

namespace {

// The outcomes' boxes are closed at once: the benchmark measures the game.
app::Seams ClosedBoxes() {
  app::Seams seams;
  seams.runMessageBox = [](QMessageBox&) {};
  return seams;
}

constexpr uint64_t Seed = 20240611;

using bench::ImageFill;
using bench::Size;

// Gives the window a client area of exactly `size` and lets the resize
// handling run for it. False when the platform would not make it that big.
bool ResizeClient(app::Main& window, Size size) {
  window.resize(size.w, size.h + window.menuBar()->height());
  window.ResizeHandling();
  return window.ClientArea()->size() == QSize(size.w, size.h) &&
         window.Surface().Width() == size.w && window.Surface().Height() == size.h;
}

std::string SizeError(const app::Main& window) {
  return "client area is " + std::to_string(window.ClientArea()->width()) + "x" +
         std::to_string(window.ClientArea()->height()) + ", surface " +
         std::to_string(window.Surface().Width()) + "x" + std::to_string(window.Surface().Height());
}

// Per iteration: the selection moves one column (to and fro between the
// edges), the Down key drops, the computer replies, the window paints.
// Starting a new game, when the game is over or the next column is full, is
// left out of the time.
void DropWithReply(benchmark::State& state, Size size) {
  opponent::ClockSeededRandom random(Seed);
  app::Main window(random.AsSource(), ClosedBoxes());
  window.Load();
  if (!ResizeClient(window, size)) {
    state.SkipWithError(SizeError(window).c_str());
    return;
  }
  QCoreApplication::processEvents();

  int16_t direction = 1;
  int64_t games = 0;
  for (auto _ : state) {
    if (window.SelectedCol() + direction < 1 || window.SelectedCol() + direction > rules::Cols) {
      direction = static_cast<int16_t>(-direction);
    }
    const auto next = static_cast<int16_t>(window.SelectedCol() + direction);
    if (!rules::GameActive || rules::ColumnFull(next)) {
      state.PauseTiming();
      window.game().NewGame();
      QCoreApplication::processEvents();
      ++games;
      direction = 1;
      state.ResumeTiming();
    }
    window.game().KeyDown(direction > 0 ? app::KeyCodeRight : app::KeyCodeLeft, 0);
    window.game().KeyUp(app::KeyCodeDown, 0);
    // The window paints what the drop and the reply asked for, as the event
    // loop would right after the key event.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  }
  state.counters["new_games"] = static_cast<double>(games);
}

// Per iteration: the window paints what it shows, nothing having changed.
void WindowRepaint(benchmark::State& state, Size size) {
  opponent::ClockSeededRandom random(Seed);
  app::Main window(random.AsSource(), ClosedBoxes());
  window.Load();
  if (!ResizeClient(window, size)) {
    state.SkipWithError(SizeError(window).c_str());
    return;
  }
  QCoreApplication::processEvents();
  for (auto _ : state) window.picMain()->repaint();
}

// Per iteration: the client area changes by one pixel of width, so the resize
// handling runs in full (surface, layout, every piece, the paint of picMain),
// and the window paints whatever else it was asked to, as the event loop would
// next.
void ResizeRepaint(benchmark::State& state, Size a, Size b) {
  opponent::ClockSeededRandom random(Seed);
  app::Main window(random.AsSource(), ClosedBoxes());
  window.Load();
  // Half a board of pieces, so the repaint has pieces to refill.
  for (int i = 0; i < 10 && rules::GameActive; ++i) {
    window.game().KeyDown(i % 2 == 0 ? app::KeyCodeRight : app::KeyCodeLeft, 0);
    window.game().KeyUp(app::KeyCodeDown, 0);
  }
  bool first = true;
  for (auto _ : state) {
    const Size size = first ? a : b;
    first = !first;
    if (!ResizeClient(window, size)) {
      state.SkipWithError(SizeError(window).c_str());
      return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  const auto settings = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
  };
  for (const Size size : {Size{614, 486}, Size{3840, 2160}}) {
    settings(benchmark::RegisterBenchmark(bench::SizedName("DropWithReply", size).c_str(),
                                          DropWithReply, size));
    settings(benchmark::RegisterBenchmark(bench::SizedName("WindowRepaint", size).c_str(),
                                          WindowRepaint, size));
  }
  const char* const resize = "ResizeRepaint/3840x2160<->3839x2160";
  const char* const fill = "ImageFill/3840x2160";
  settings(benchmark::RegisterBenchmark(fill, ImageFill, Size{3840, 2160}));
  settings(benchmark::RegisterBenchmark(resize, ResizeRepaint, Size{3840, 2160}, Size{3839, 2160}));

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  reporter.PrintRatio("resize repaint / image fill at 3840x2160", resize, fill, 6.0);
  return 0;
}
