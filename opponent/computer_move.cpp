// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "opponent/computer_move.h"

#include "opponent/choose_column.h"
#include "rules/check_four.h"

namespace opponent {
namespace {

// Columns are tried from the left; the first with a free cell ends the test.
bool BoardFull() {
  for (int16_t c = 1; c <= rules::Cols; ++c) {
    if (rules::LowestFreeRow(c) != -1) return false;
  }
  return true;
}

}  // namespace

TurnReport ComputerMove(const UniformSource& random) {
  const std::optional<Move> choice = ChooseColumn(random);
  if (!choice) return {std::nullopt, Outcome::Draw, {}};
  const auto [c, r] = *choice;
  const rules::CellPos piece = rules::MakeCellPos(c, r);
  rules::Board(c, r) = rules::ComputerCode;

  TurnReport turn{piece, Outcome::None, {}};
  if (rules::CheckFour(piece, rules::ComputerCode, rules::Board, turn.lines)) {
    turn.outcome = Outcome::ComputerWon;
  } else if (BoardFull()) {
    turn.outcome = Outcome::Draw;
  }
  return turn;
}

}  // namespace opponent
