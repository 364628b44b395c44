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
    std::string s = "lines";
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
    // "literal" + std::string.
    for (int i = 1; i <= lines.Size(); ++i) {
      s += ' ';
      s += std::to_string(lines.Entry(i).x);
      s += ',';
      s += std::to_string(lines.Entry(i).y);
    }
    calls.push_back(s);
  }
  void EraseSelector() override { calls.push_back("erase selector"); }
  void Refresh() override { calls.push_back("refresh"); }
  void ShowMessage(const std::string& text, const std::string& title,
                   opponent::MessageIcon icon) override {
    gameActiveAtMessage = rules::GameActive;
    calls.push_back("message [" + title + "] " + text +
                    (icon == opponent::MessageIcon::Information ? " (i)" : ""));
  }
};
