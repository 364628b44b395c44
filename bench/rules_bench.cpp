// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Time per call of the rule tests and the computer's choice on a few
// mid-game positions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "opponent/choose_column.h"
#include "rules/board.h"
#include "rules/check_four.h"
#include "rules/check_open_three.h"

namespace {

const std::vector<std::vector<std::string>> kPositions = {
    // early: stage 5 decides
    {".......", ".......", ".......", ".......", "...C...", "..HHC.."},
    // middle: a threat to spoil
    {".......", ".......", "...C...", "..HH...", "..CHC..", ".HCCHH."},
    // late: most columns deep, stage 5 with refusals
    {"..C....", "..HC.H.", "H.CH.C.", "CHHC.HC", "HCCH.CH", "CHHCHCH"},
};

void SetBoard(const std::vector<std::string>& picture) {
  // Has to run first: Rows, Cols and both side codes are 0 until then. It also replaces the grid
  // with an empty one, so no piece of the previous position remains.
  rules::InitBoardModel();
  for (int16_t i = 0; i < rules::Rows; ++i) {
    const auto row = static_cast<int16_t>(rules::Rows - i);
    for (int16_t col = 1; col <= rules::Cols; ++col) {
      const char ch = picture[static_cast<std::size_t>(i)][static_cast<std::size_t>(col - 1)];
      rules::Board(col, row) = ch == 'H' ? rules::HumanCode : ch == 'C' ? rules::ComputerCode : 0;
    }
  }
}

void BM_CheckFour(benchmark::State& state) {
  SetBoard(kPositions[static_cast<std::size_t>(state.range(0))]);
  int16_t col = 1;
  for (auto _ : state) {
    rules::LineList lines;
    const int16_t row = rules::LowestFreeRow(col);
    // A full column gives row -1, where the horizontal patterns would read off the grid and throw.
    // The top cell stands in, as for column 3 of the last position; CheckFour does not read the
    // tested cell itself, so it may be occupied.
    bool won = rules::CheckFour(rules::MakeCellPos(col, row > 0 ? row : rules::Rows),
                                rules::HumanCode, rules::Board, lines);
    benchmark::DoNotOptimize(won);
    // Cycles through the columns: 1, 2, up to 7, then 7 % 7 + 1 = 1.
    col = static_cast<int16_t>(col % rules::Cols + 1);
  }
}

void BM_CheckOpenThree(benchmark::State& state) {
  SetBoard(kPositions[static_cast<std::size_t>(state.range(0))]);
  int16_t col = 1;
  for (auto _ : state) {
    const int16_t row = rules::LowestFreeRow(col);
    bool three =
        rules::CheckOpenThree(col, row > 0 ? row : rules::Rows, rules::HumanCode, rules::Board);
    benchmark::DoNotOptimize(three);
    col = static_cast<int16_t>(col % rules::Cols + 1);
  }
}

void BM_ChooseColumn(benchmark::State& state) {
  SetBoard(kPositions[static_cast<std::size_t>(state.range(0))]);
  opponent::ClockSeededRandom random(12345);
  // The source keeps a pointer to random, which must outlive it.
  const opponent::UniformSource source = random.AsSource();
  for (auto _ : state) {
    auto move = opponent::ChooseColumn(source);
    benchmark::DoNotOptimize(move);
  }
}

}  // namespace

// DenseRange includes both ends, so 0 to 2 covers the three entries of kPositions.
BENCHMARK(BM_CheckFour)->DenseRange(0, 2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CheckOpenThree)->DenseRange(0, 2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ChooseColumn)->DenseRange(0, 2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
