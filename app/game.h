// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The game: a new game, the selection, the human's drop and the computer's
// reply, the outcome and its messages. It paints on the window's surface and
// tells the board's news; the window shows what it paints.

#include <QObject>
#include <cstdint>
#include <string>

#include "app/message_box.h"
#include "opponent/random_source.h"
#include "rules/board.h"
#include "speech/board_speech.h"
#include "view/layout.h"
#include "view/surface.h"

class QCheckBox;

namespace app {

class BoardVoice;
class PicMain;

class Game : public QObject {
  Q_OBJECT

 public:
  // Plays on `surface` as laid out in `layout`, both the window's, which
  // shows them in `picMain`; `check1` turns the human's drops into neutral
  // blocks. `random` is the computer's, `runMessageBox` shows the outcomes.
  Game(view::Surface& surface, view::BoardLayout& layout, PicMain& picMain, const QCheckBox& check1,
       BoardVoice& voice, opponent::UniformSource random, MessageBoxRunner runMessageBox);

  // The outcomes' messages.
  static const std::string WinText;
  static const std::string WinTitle;
  static const std::string LossText;
  static const std::string LossTitle;
  static const std::string DrawText;
  static const std::string DrawTitle;

  // The selected column, and the column the selector disc is drawn above (0:
  // none).
  int16_t SelCol() const { return SelCol_; }
  int16_t SelectorCol() const { return SelectorCol_; }
  // The selector disc drawn afresh above the selected column, on a picture
  // painted anew.
  void RedrawSelector();

 public slots:
  void NewGame();
  // Column selection: Left and Right move it by one.
  void KeyDown(int16_t keyCode, int16_t shift);
  // The human's drop, on the release of Down, and the computer's reply.
  void KeyUp(int16_t keyCode, int16_t shift);

 private:
  void NeutralBlockDrop();
  void HumanWins(rules::CellPos piece, const rules::LineList& lines);
  void ComputerMove(rules::CellPos humanPiece);
  void ShowOutcome(const std::string& text, const std::string& title, MessageIcon icon);
  // Tells a screen reader what the last action did and what the board now
  // holds: every action's news comes through here.
  void Tell(const speech::BoardNews& news);

  view::Surface& surface_;
  view::BoardLayout& layout_;
  PicMain& picMain_;
  const QCheckBox& check1_;
  BoardVoice& voice_;
  const opponent::UniformSource random_;
  const MessageBoxRunner runMessageBox_;
  int16_t SelCol_ = 0;
  int16_t SelectorCol_ = 0;
};

}  // namespace app
