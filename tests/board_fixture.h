// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Sets up the live board from a picture, top row first:
//   '.' empty, 'H' human, 'C' computer, 'N' neutral block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/board.h"

inline void SetBoard(const std::vector<std::string>& picture) {
  rules::InitBoardModel();
  ASSERT_EQ(static_cast<int>(picture.size()), rules::Rows);
  for (int16_t i = 0; i < rules::Rows; ++i) {
    const std::string& line = picture[static_cast<std::size_t>(i)];
    ASSERT_EQ(static_cast<int>(line.size()), rules::Cols) << line;
    const auto row = static_cast<int16_t>(rules::Rows - i);
    for (int16_t col = 1; col <= rules::Cols; ++col) {
      const char ch = line[static_cast<std::size_t>(col - 1)];
      rules::Board(col, row) = ch == 'H'   ? rules::HumanCode
                               : ch == 'C' ? rules::ComputerCode
                               : ch == 'N' ? rules::NeutralCode
                                           : rules::EmptyCode;
    }
  }
}

inline std::vector<rules::CellPos> Entries(const rules::LineList& lines) {
  std::vector<rules::CellPos> out;
  for (int i = 1; i <= lines.Size(); ++i) out.push_back(lines.Entry(i));
  return out;
}

namespace rules {
inline std::ostream& operator<<(std::ostream& os, const CellPos& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}
}  // namespace rules
