// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/game.h"

#include <QCheckBox>
#include <QString>
#include <utility>

#include "app/board_voice.h"
#include "app/key_codes.h"
#include "app/pic_main.h"
#include "rules/check_four.h"
#include "view/painting.h"

namespace app {

const std::string Game::WinText = "Proficiat.\nU hebt gewonnen.";
const std::string Game::WinTitle = "Kolom-Zet";
const std::string Game::LossText = "U hebt verloren.";
const std::string Game::LossTitle = "Kolom-Zet";
const std::string Game::DrawText = "Gelijkspel, u hebt moedig gestreden.";
const std::string Game::DrawTitle = "Kolom-zet";  // small z: the draw box has its own title

// `surface`, `layout`, `picMain`, `check1` and `voice` are kept as references, so each must
// outlive the game. SelCol_ stays 0, no column, until the first NewGame.
Game::Game(view::Surface& surface, view::BoardLayout& layout, PicMain& picMain,
           const QCheckBox& check1, BoardVoice& voice, opponent::UniformSource random,
           MessageBoxRunner runMessageBox)
    : surface_(surface),
      layout_(layout),
      picMain_(picMain),
      check1_(check1),
      voice_(voice),
      random_(std::move(random)),
      runMessageBox_(std::move(runMessageBox)) {}

// For a picture whose frame and holes were just painted over the old disc. Setting SelectorCol_ to
// 0 says that no disc is drawn, so the selector is drawn from scratch.
void Game::RedrawSelector() {
  SelectorCol_ = 0;
  view::DrawSelector(surface_, layout_, SelCol_, SelectorCol_);
}

// The board is cleared and SelCol_ set before show(), because showing can bring a resize, whose
// handling repaints the pieces and the selector from them.
void Game::NewGame() {
  view::DrawBoardFrame(surface_, layout_);
  view::DrawHoles(surface_, layout_);
  rules::ClearBoard();
  SelCol_ = 1;
  SelectorCol_ = 0;
  view::DrawSelector(surface_, layout_, SelCol_, SelectorCol_);
  rules::GameActive = true;
  picMain_.window()->show();
  surface_.Refresh();
  picMain_.setFocus();
  // BoardVoice skips a column it already holds: a new game after one that ended at column 4
  // selects place 1, but one that ended at column 1 sends no selection.
  voice_.SelectPlace(SelCol_);
  Tell(speech::BoardNews::Of(speech::BoardNews::Kind::NewGame));
}

void Game::KeyDown(int16_t keyCode, int16_t /*shift*/) {
  if (!rules::GameActive) return;
  if (keyCode == KeyCodeLeft) {
    // The selection does not wrap: Left at column 1 moves nothing and tells nothing.
    if (SelCol_ == 1) return;
    --SelCol_;
    view::DrawSelector(surface_, layout_, SelCol_, SelectorCol_);
  } else if (keyCode == KeyCodeRight) {
    if (SelCol_ == rules::Cols) return;
    ++SelCol_;
    view::DrawSelector(surface_, layout_, SelCol_, SelectorCol_);
  } else {
    return;
  }
  voice_.SelectPlace(SelCol_);
  Tell(speech::BoardNews::Of(speech::BoardNews::Kind::Selection));
}

void Game::KeyUp(int16_t keyCode, int16_t /*shift*/) {
  if (!rules::GameActive) return;
  if (keyCode != KeyCodeDown) return;
  // Comes before both kinds of drop, since each goes on to ask for the column's lowest free row.
  if (rules::ColumnFull(SelCol_)) {
    Tell(speech::BoardNews::Of(speech::BoardNews::Kind::FullColumn));
    return;
  }
  // A neutral block ends the key event here: no check for four and no reply from the computer, so
  // the human may drop again.
  if (check1_.isChecked()) {
    NeutralBlockDrop();
    return;
  }
  const int16_t row = rules::LowestFreeRow(SelCol_);
  view::FillHole(surface_, SelCol_, row, rules::HumanColour);
  // Painting leaves the rules untouched. The piece has to be in the board before CheckFour and the
  // computer's reply, and a resize repaints from there.
  rules::Board(SelCol_, row) = rules::HumanCode;
  surface_.Refresh();

  const rules::CellPos cell = rules::MakeCellPos(SelCol_, row);
  rules::LineList lines;
  if (!rules::CheckFour(cell, rules::HumanCode, rules::Board, lines)) {
    ComputerMove(cell);
    return;
  }
  HumanWins(cell, lines);
}

// With GameActive false, KeyDown and KeyUp ignore every key until NewGame sets it again.
void Game::HumanWins(rules::CellPos piece, const rules::LineList& lines) {
  rules::GameActive = false;
  view::DrawWinLines(surface_, lines);
  view::EraseSelector(surface_, layout_, SelCol_);
  surface_.Refresh();
  // Told before the box takes the focus.
  Tell(speech::BoardNews::OfTurn(piece, {std::nullopt, opponent::Outcome::HumanWon, lines}));
  ShowOutcome(WinText, WinTitle, MessageIcon::None);
}

// The computer's reply, within the key event of the human's drop: the turn
// is decided first, then painted and told.
void Game::ComputerMove(rules::CellPos humanPiece) {
  const opponent::TurnReport turn = opponent::ComputerMove(random_);
  const speech::BoardNews news = speech::BoardNews::OfTurn(humanPiece, turn);
  // Only paints the reply; nothing here writes it to rules::Board. Without a computer move there
  // is no hole to fill.
  if (turn.computer) {
    view::FillHole(surface_, static_cast<int16_t>(turn.computer->x),
                   static_cast<int16_t>(turn.computer->y), rules::ComputerColour);
  }
  switch (turn.outcome) {
    case opponent::Outcome::ComputerWon:
      rules::GameActive = false;
      view::DrawWinLines(surface_, turn.lines);
      view::EraseSelector(surface_, layout_, SelCol_);
      surface_.Refresh();
      Tell(news);  // before the box takes the focus
      ShowOutcome(LossText, LossTitle, MessageIcon::None);
      break;
    case opponent::Outcome::Draw:
      // A full board before the computer's move paints nothing.
      if (turn.computer) surface_.Refresh();
      Tell(news);
      ShowOutcome(DrawText, DrawTitle, MessageIcon::Information);
      rules::GameActive = false;  // once the box is closed; the selector stays
      break;
    case opponent::Outcome::None:
    // KeyUp sends a human win to HumanWins instead of here, so this case simply shares the
    // ordinary turn's ending.
    case opponent::Outcome::HumanWon:
      surface_.Refresh();
      Tell(news);
      break;
  }
}

void Game::NeutralBlockDrop() {
  const int16_t row = rules::LowestFreeRow(SelCol_);
  view::FillHole(surface_, SelCol_, row, rules::NeutralColour);
  rules::Board(SelCol_, row) = rules::NeutralCode;
  surface_.Refresh();
  Tell(speech::BoardNews::OfBlock(rules::MakeCellPos(SelCol_, row)));
}

void Game::ShowOutcome(const std::string& text, const std::string& title, MessageIcon icon) {
  // An outcome decided inside a resize's pass of events: the picture it is
  // about goes on screen before the box opens.
  picMain_.ShowHeldPicture();
  ShowMessage(picMain_.window(), text, title, icon, runMessageBox_);
}

// The text is made from the board and SelCol_ as they are now, so callers update both first.
// Announce does not drop repeats: Down pressed twice on a full column is told twice.
void Game::Tell(const speech::BoardNews& news) {
  voice_.Announce(QString::fromStdString(speech::BoardDescription(rules::Board, SelCol_, news)));
}

}  // namespace app
