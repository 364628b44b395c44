// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The computer's whole turn: choose, paint and store its piece, then settle
// the outcome (the human has lost, the game is drawn, or play goes on).

#include <cstdint>
#include <optional>
#include <string>

#include "opponent/random_source.h"
#include "rules/board.h"

namespace opponent {

enum class MessageIcon { None, Information };

// How a game stands after a turn.
enum class Outcome { None, HumanWon, ComputerWon, Draw };

// What a turn did, as the game decided it.
struct TurnReport {
  std::optional<rules::CellPos> computer;  // the computer's piece (x col, y row), if it moved
  Outcome outcome = Outcome::None;
  rules::LineList lines;  // the winning lines, two end cells each
};

// What the turn needs of the window that shows the board.
class TurnWindow {
 public:
  virtual ~TurnWindow() = default;
  virtual void FillHole(int16_t col, int16_t row, int32_t colour) = 0;
  virtual void DrawWinLines(const rules::LineList& lines) = 0;
  // Paints over the selector disc above the selected column.
  virtual void EraseSelector() = 0;
  virtual void Refresh() = 0;
  // What the turn did, once it is settled: before the message that ends the
  // game, or at the end of a turn after which play goes on.
  virtual void ReportTurn(const TurnReport& turn) = 0;
  // A modal message with one OK button; returns once it is closed.
  virtual void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) = 0;
};

inline const std::string LossText = "U hebt verloren.";
inline const std::string LossTitle = "Kolom-Zet";
inline const std::string DrawText = "Gelijkspel, u hebt moedig gestreden.";
inline const std::string DrawTitle = "Kolom-zet";  // small z: the draw box has its own title

void ComputerMove(TurnWindow& window, const UniformSource& random);

}  // namespace opponent
