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

void AnnounceDraw(TurnWindow& window) {
  window.ShowMessage(DrawText, DrawTitle, MessageIcon::Information);
  rules::GameActive = false;
}

}  // namespace

void ComputerMove(TurnWindow& window, const UniformSource& random) {
  const std::optional<Move> choice = ChooseColumn(random);
  if (!choice) {
    AnnounceDraw(window);
    return;
  }
  const auto [c, r] = *choice;
  window.FillHole(c, r, rules::ComputerColour);
  rules::Board(c, r) = rules::ComputerCode;

  rules::LineList lines;
  if (rules::CheckFour(rules::MakeCellPos(c, r), rules::ComputerCode, rules::Board, lines)) {
    rules::GameActive = false;
    window.DrawWinLines(lines);
    window.EraseSelector();
    window.Refresh();
    window.ShowMessage(LossText, LossTitle, MessageIcon::None);
  }
  if (rules::GameActive) window.Refresh();
  if (rules::GameActive && BoardFull()) AnnounceDraw(window);
}

}  // namespace opponent
