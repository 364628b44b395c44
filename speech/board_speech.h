// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a screen reader is told about the board, in Dutch: plain functions
// from the game state to text. Every spoken word of the board lives here.

#include <cstdint>
#include <optional>
#include <string>

#include "opponent/computer_move.h"
#include "rules/board.h"

namespace speech {

using opponent::Outcome;

// What the last action on the board did.
struct BoardNews {
  enum class Kind { NewGame, Selection, Turn, FullColumn, NeutralBlock };
  Kind kind = Kind::NewGame;
  std::optional<rules::CellPos> human;     // the human's piece of this turn (x col, y row)
  std::optional<rules::CellPos> computer;  // the computer's reply
  std::optional<rules::CellPos> block;     // a neutral block just placed
  Outcome outcome = Outcome::None;
  rules::LineList lines;  // the winning lines, two end cells each

  // The news of each action, as the game did it: a new game, a selection
  // or a refused drop; a neutral block; a turn as the turn reported it.
  static BoardNews Of(Kind kind);
  static BoardNews OfBlock(rules::CellPos block);
  static BoardNews OfTurn(rules::CellPos human, const opponent::TurnReport& turn);
};

// "nul", "één", "twee" ... "twaalf"; larger numbers as digits.
std::string NumberWord(int n);

// What column col holds, e.g. "Kolom 3: twee rood, één geel, drie vrij."
std::string ColumnText(const rules::BoardGrid& board, int16_t col);

// The cells of line `line` of the list, from its left (or lower) end:
// "kolom 1 rij 1, kolom 2 rij 1, kolom 3 rij 1 en kolom 4 rij 1".
std::string LineCellsText(const rules::LineList& lines, int line);

// The board's name: "Speelbord".
inline const std::string BoardName = "Speelbord";

// The name of the place above column col where the selector disc stands:
// "Kolom 3".
std::string SelectorPlaceName(int16_t col);

// The whole description: what just happened, then the selected column while
// the game goes on, or the outcome and how to start again once it is over.
std::string BoardDescription(const rules::BoardGrid& board, int16_t selCol, const BoardNews& news);

}  // namespace speech
