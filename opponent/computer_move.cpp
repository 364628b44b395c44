// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "opponent/computer_move.h"

#include "opponent/choose_column.h"
#include "rules/check_four.h"

namespace opponent {
namespace {

bool BoardFull() {
  for (int16_t c = 1; c <= rules::Cols; ++c) {
    if (rules::LowestFreeRow(c) != -1) return false;
  }
  return true;
}

// The piece is empty when the board was already full before the computer's turn, and set when its
// own piece took the last cell.
void AnnounceDraw(TurnWindow& window, std::optional<rules::CellPos> piece) {
  window.ReportTurn({piece, Outcome::Draw, {}});
  window.ShowMessage(DrawText, DrawTitle, MessageIcon::Information);
  rules::GameActive = false;
}

}  // namespace

void ComputerMove(TurnWindow& window, const UniformSource& random) {
  const std::optional<Move> choice = ChooseColumn(random);
  if (!choice) {
    AnnounceDraw(window, std::nullopt);
    return;
  }
  const auto [c, r] = *choice;
  const rules::CellPos piece = rules::MakeCellPos(c, r);
  window.FillHole(c, r, rules::ComputerColour);
  // Stored before BoardFull is asked, which otherwise would still find the last cell free.
  rules::Board(c, r) = rules::ComputerCode;

  rules::LineList lines;
  if (rules::CheckFour(piece, rules::ComputerCode, rules::Board, lines)) {
    rules::GameActive = false;
    window.DrawWinLines(lines);
    window.EraseSelector();
    window.Refresh();
    window.ReportTurn({piece, Outcome::ComputerWon, lines});
    window.ShowMessage(LossText, LossTitle, MessageIcon::None);
  }
  // GameActive doubles as the sign that no four was found: the win branch clears it, so a four
  // that fills the last cell is a loss, not a draw. It must be true on entry, or a move without a
  // four is neither refreshed nor reported.
  if (rules::GameActive) window.Refresh();
  if (rules::GameActive && BoardFull()) {
    AnnounceDraw(window, piece);
  } else if (rules::GameActive) {
    window.ReportTurn({piece, Outcome::None, {}});
  }
}

}  // namespace opponent
