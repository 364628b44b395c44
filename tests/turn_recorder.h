// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A TurnWindow that writes down every call, in order, as short text.
#include <string>
#include <vector>

#include "opponent/computer_move.h"
#include "rules/board.h"

class TurnRecorder : public opponent::TurnWindow {
 public:
  std::vector<std::string> calls;
  bool gameActiveAtMessage = false;

  void FillHole(int16_t col, int16_t row, int32_t colour) override {
    calls.push_back("fill " + std::to_string(col) + "," + std::to_string(row) + " " +
                    std::to_string(colour));
  }
  void DrawWinLines(const rules::LineList& lines) override {
    calls.push_back("lines" + Cells(lines));
  }
  void EraseSelector() override { calls.push_back("erase selector"); }
  void Refresh() override { calls.push_back("refresh"); }
  // "report 3,1", "report 1,4 lost lines 1,4 1,1", "report - draw".
  void ReportTurn(const opponent::TurnReport& turn) override {
    std::string s = "report ";
    s += turn.computer ? std::to_string(turn.computer->x) + "," + std::to_string(turn.computer->y)
                       : std::string("-");
    switch (turn.outcome) {
      case opponent::Outcome::None:
        break;
      case opponent::Outcome::HumanWon:
        s += " won";
        break;
      case opponent::Outcome::ComputerWon:
        s += " lost";
        break;
      case opponent::Outcome::Draw:
        s += " draw";
        break;
    }
    if (!turn.lines.Empty()) s += " lines" + Cells(turn.lines);
    calls.push_back(s);
  }
  void ShowMessage(const std::string& text, const std::string& title,
                   opponent::MessageIcon icon) override {
    gameActiveAtMessage = rules::GameActive;
    calls.push_back("message [" + title + "] " + text +
                    (icon == opponent::MessageIcon::Information ? " (i)" : ""));
  }

 private:
  // " 1,4 1,1": every entry of the list.
  static std::string Cells(const rules::LineList& lines) {
    std::string s;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
    // "literal" + std::string.
    for (int i = 1; i <= lines.Size(); ++i) {
      s += ' ';
      s += std::to_string(lines.Entry(i).x);
      s += ',';
      s += std::to_string(lines.Entry(i).y);
    }
    return s;
  }
};
