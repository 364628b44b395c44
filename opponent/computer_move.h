// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The computer's whole turn, decided: its cell is chosen and its piece
// stored, and the outcome is settled (the human has lost, the game is drawn,
// or play goes on). Nothing is painted or shown here: the game paints and
// tells what the report says.

#include <optional>

#include "opponent/random_source.h"
#include "rules/board.h"

namespace opponent {

// How a game stands after a turn.
enum class Outcome { None, HumanWon, ComputerWon, Draw };

// What a turn did, as the game decided it.
struct TurnReport {
  std::optional<rules::CellPos> computer;  // the computer's piece (x col, y row), if it moved
  Outcome outcome = Outcome::None;
  rules::LineList lines;  // the winning lines, two end cells each
};

// Chooses the computer's cell, stores its piece in Board and settles the
// outcome: ComputerWon with the lines through the piece, else Draw when no
// column has a free cell (also when the board was full before it, and the
// computer did not move), else None. GameActive is left to the game, which
// ends the game in the order its message needs.
TurnReport ComputerMove(const UniformSource& random);

}  // namespace opponent
