// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The game flow of the main window: a new game, moving the selection and the
// human's drop, which hands the move to the computer.
#include <QCheckBox>
#include <QWidget>

#include "app/key_codes.h"
#include "app/main_window.h"
#include "rules/board.h"
#include "rules/check_four.h"
#include "view/painting.h"

namespace app {

// Runs the human's side of the game on state shared with the painting and the rules: SelCol,
// rules::Board and rules::GameActive. KeyDown moves the selection and KeyUp drops a piece in it; a
// drop that does not win goes on to opponent::ComputerMove, which reports back through ReportTurn.
// Both handlers ignore keys while GameActive is false, from a win until NewGame sets it again.
const std::string Main::WinText = "Proficiat.\nU hebt gewonnen.";
const std::string Main::WinTitle = "Kolom-Zet";

void Main::NewGame() {
  view::DrawBoardFrame(surface_, layout_);
  view::DrawHoles(surface_, layout_);
  rules::ClearBoard();
  SelCol = 1;
  // Reset before the selector is drawn, as ResizeHandling does after repainting the board.
  SelectorCol = 0;
  view::DrawSelector(surface_, layout_, SelCol, SelectorCol);
  rules::GameActive = true;
  show();
  surface_.Refresh();
  picMain_->setFocus();
  Tell(BoardNews::Of(BoardNews::Kind::NewGame));
}

void Main::KeyDown(int16_t keyCode, int16_t /*shift*/) {
  if (!rules::GameActive) return;
  if (keyCode == KeyCodeLeft) {
    // At the edge nothing moves, so nothing is told either.
    if (SelCol == 1) return;
    --SelCol;
    view::DrawSelector(surface_, layout_, SelCol, SelectorCol);
  } else if (keyCode == KeyCodeRight) {
    if (SelCol == rules::Cols) return;
    ++SelCol;
    view::DrawSelector(surface_, layout_, SelCol, SelectorCol);
  } else {
    return;
  }
  Tell(BoardNews::Of(BoardNews::Kind::Selection));
}

void Main::KeyUp(int16_t keyCode, int16_t /*shift*/) {
  if (!rules::GameActive) return;
  if (keyCode != KeyCodeDown) return;
  // Tested before either kind of drop, since both go on to use LowestFreeRow.
  if (rules::ColumnFull(SelCol)) {
    Tell(BoardNews::Of(BoardNews::Kind::FullColumn));
    return;
  }
  if (Check1_->isChecked()) {
    NeutralBlockDrop();
    return;
  }
  const int16_t row = rules::LowestFreeRow(SelCol);
  FillHole(SelCol, row, rules::HumanColour);
  rules::Board(SelCol, row) = rules::HumanCode;
  surface_.Refresh();

  const rules::CellPos cell = rules::MakeCellPos(SelCol, row);
  rules::LineList lines;
  if (!rules::CheckFour(cell, rules::HumanCode, rules::Board, lines)) {
    // Must be set before ComputerMove, because ReportTurn reads it during that call.
    humanPiece_ = cell;
    opponent::ComputerMove(*this, random_);  // it reports the turn (ReportTurn)
    return;
  }
  HumanWins(cell, lines);
}

void Main::HumanWins(rules::CellPos piece, const rules::LineList& lines) {
  // Cleared first, so no further key can move or drop while the win is shown.
  rules::GameActive = false;
  DrawWinLines(lines);
  EraseSelector();
  surface_.Refresh();
  // Told before the box takes the focus.
  Tell(BoardNews::OfTurn(piece, {std::nullopt, Outcome::HumanWon, lines}));
  ShowMessage(WinText, WinTitle, opponent::MessageIcon::None);
}

// Leaves the turn with the human: no check for four and no computer move follow.
void Main::NeutralBlockDrop() {
  const int16_t row = rules::LowestFreeRow(SelCol);
  FillHole(SelCol, row, rules::NeutralColour);
  rules::Board(SelCol, row) = rules::NeutralCode;
  surface_.Refresh();
  Tell(BoardNews::OfBlock(rules::MakeCellPos(SelCol, row)));
}

}  // namespace app
