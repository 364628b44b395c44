// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "opponent/choose_column.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "rules/board.h"
#include "rules/check_four.h"
#include "rules/check_open_three.h"

namespace opponent {
namespace {

using rules::Board;
using rules::Cols;
using rules::Rows;

// Per-column working data of one choice, indexed from 1. Fixed in size: a
// choice is made on every move and needs no allocation.
constexpr std::size_t MaxCols = 16;
template <typename T>
using PerColumn = std::array<T, MaxCols + 1>;

// Stages 1 to 4: the first column, from the left, whose lowest free cell
// passes the test.
template <typename Test>
std::optional<Move> FirstColumnWhere(const PerColumn<int16_t>& lowest, Test test) {
  for (int16_t c = 1; c <= Cols; ++c) {
    const int16_t r = lowest[static_cast<std::size_t>(c)];
    if (r == -1) continue;
    if (test(c, r)) return Move{c, r};
  }
  return std::nullopt;
}

bool CompletesFour(int16_t c, int16_t r, int32_t code) {
  rules::LineList discarded;
  return rules::CheckFour(rules::MakeCellPos(c, r), code, Board, discarded);
}

}  // namespace

int16_t RandomColumn(double r) {
  return static_cast<int16_t>(std::floor(r * static_cast<double>(Cols - 1) + 0.5) + 1);
}

std::optional<Move> ChooseColumn(const UniformSource& random) {
  if (static_cast<std::size_t>(Cols) > MaxCols) throw std::length_error("too many columns");
  const int32_t human = rules::HumanCode;
  const int32_t computer = rules::ComputerCode;

  // The board does not change during the choice: each column's lowest free
  // row is found once.
  PerColumn<int16_t> lowest{};
  for (int16_t c = 1; c <= Cols; ++c) lowest[static_cast<std::size_t>(c)] = rules::LowestFreeRow(c);

  if (auto m = FirstColumnWhere(
          lowest, [&](int16_t c, int16_t r) { return CompletesFour(c, r, computer); }))
    return m;
  if (auto m = FirstColumnWhere(lowest,
                                [&](int16_t c, int16_t r) { return CompletesFour(c, r, human); }))
    return m;
  if (auto m = FirstColumnWhere(
          lowest, [&](int16_t c, int16_t r) { return rules::CheckOpenThree(c, r, human, Board); }))
    return m;
  if (auto m = FirstColumnWhere(lowest, [&](int16_t c, int16_t r) {
        return rules::CheckOpenThree(c, r, computer, Board);
      }))
    return m;

  // Stage 5: a random column that does not hand the human a four or an open
  // three in the cell just above the computer's piece.
  PerColumn<bool> AllowedCols{};
  PerColumn<bool> FullCols{};
  bool anyAllowed = false;
  bool allFull = true;
  for (int16_t c = 1; c <= Cols; ++c) {
    const auto i = static_cast<std::size_t>(c);
    const int16_t k = lowest[i];
    AllowedCols[i] = true;
    FullCols[i] = false;
    if (k == -1) {
      FullCols[i] = true;
      AllowedCols[i] = false;
    } else if (k != Rows) {
      const auto above = static_cast<int16_t>(k + 1);
      if (CompletesFour(c, above, human)) AllowedCols[i] = false;
      if (rules::CheckOpenThree(c, above, human, Board)) AllowedCols[i] = false;
    }
    anyAllowed = anyAllowed || AllowedCols[i];
    allFull = allFull && FullCols[i];
  }
  if (allFull) return std::nullopt;

  // A draw outside 1..Cols (a source giving r outside [0, 1)) is refused too.
  auto acceptable = [&](int16_t j) {
    if (j < 1 || j > Cols) return false;
    const auto i = static_cast<std::size_t>(j);
    return !FullCols[i] && (!anyAllowed || AllowedCols[i]);
  };
  int16_t j;
  do {
    j = RandomColumn(random());
  } while (!acceptable(j));
  return Move{j, lowest[static_cast<std::size_t>(j)]};
}

}  // namespace opponent
