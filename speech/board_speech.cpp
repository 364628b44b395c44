// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech/board_speech.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace speech {
namespace {

// "kolom 3, rij 2" for a move; without the comma inside a list of cells.
std::string CellText(int col, int row, bool comma = true) {
  return "kolom " + std::to_string(col) + (comma ? ", rij " : " rij ") + std::to_string(row);
}

// The parts with `between` between each two, and `last` before the last one:
// Join({"a", "b", "c"}, ", ", " en ") is "a, b en c".
std::string Join(const std::vector<std::string>& parts, const char* between, const char* last) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The check comes before each part, so an empty list gives an empty text, a single part uses
    // neither separator, and two parts use just `last`, as in "a en b".
    if (i > 0) text += i + 1 == parts.size() ? last : between;
    text += parts[i];
  }
  return text;
}
// The parts with `between` between each two.
std::string Join(const std::vector<std::string>& parts, const char* between) {
  return Join(parts, between, between);
}

// Counts the cells from one end to the other, both included. The larger of the two distances makes
// it work for flat, upright and diagonal lines alike: (1,1) to (4,4) gives max(3, 3) + 1 = 4.
int CellCount(const rules::LineList& lines, int line) {
  const rules::CellPos& a = lines.FirstEnd(line);
  const rules::CellPos& b = lines.SecondEnd(line);
  return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) + 1;
}

// "vier op een rij: kolom 1 rij 1, ... en kolom 4 rij 1", one part per line.
std::string LinesText(const rules::LineList& lines) {
  std::vector<std::string> parts;
  // Lines are numbered from 1, so the loop includes LineCount() itself.
  for (int line = 1; line <= lines.LineCount(); ++line) {
    parts.push_back(NumberWord(CellCount(lines, line)) +
                    " op een rij: " + LineCellsText(lines, line));
  }
  return Join(parts, "; en ");
}

std::string OutcomeText(const BoardNews& news) {
  switch (news.outcome) {
    case Outcome::HumanWon:
      return "U hebt gewonnen met " + LinesText(news.lines) + ".";
    case Outcome::ComputerWon:
      return "U hebt verloren. De computer heeft " + LinesText(news.lines) + ".";
    case Outcome::Draw:
      return "Gelijkspel: het bord is vol.";
    case Outcome::None:
      // No outcome falls through to the empty text below.
      break;
  }
  return {};
}

}  // namespace

// Leaves the optional cells empty and the outcome at None, so BoardDescription skips the sentences
// about them.
BoardNews BoardNews::Of(Kind kind) {
  BoardNews news;
  news.kind = kind;
  return news;
}

BoardNews BoardNews::OfBlock(rules::CellPos block) {
  BoardNews news = Of(Kind::NeutralBlock);
  news.block = block;
  return news;
}

// A turn can end without a reply, as when the human wins; `computer` is then empty and no reply is
// spoken.
BoardNews BoardNews::OfTurn(rules::CellPos human, const opponent::TurnReport& turn) {
  BoardNews news = Of(Kind::Turn);
  news.human = human;
  news.computer = turn.computer;
  news.outcome = turn.outcome;
  news.lines = turn.lines;
  return news;
}

std::string NumberWord(int n) {
  static constexpr std::array<const char*, 13> Words{"nul",  "één", "twee",  "drie", "vier",
                                                     "vijf", "zes", "zeven", "acht", "negen",
                                                     "tien", "elf", "twaalf"};
  // The word for n stands at index n. Negative numbers must be ruled out before the cast, which
  // would turn them into huge indexes.
  if (n >= 0 && n < static_cast<int>(Words.size())) return Words[static_cast<std::size_t>(n)];
  return std::to_string(n);
}

std::string ColumnText(const rules::BoardGrid& board, int16_t col) {
  int red = 0, yellow = 0, blocks = 0, free = 0;
  for (int16_t row = 1; row <= board.RowCount(); ++row) {
    const int32_t code = board(col, row);
    if (code == rules::HumanCode) {
      ++red;
    } else if (code == rules::ComputerCode) {
      ++yellow;
    } else if (code == rules::NeutralCode) {
      ++blocks;
    } else {
      // Any code other than the three above counts as free.
      ++free;
    }
  }
  std::vector<std::string> parts;
  if (red > 0) parts.push_back(NumberWord(red) + " rood");
  if (yellow > 0) parts.push_back(NumberWord(yellow) + " geel");
  if (blocks > 0) parts.push_back(NumberWord(blocks) + (blocks == 1 ? " blok" : " blokken"));
  // This part is added in every case, so the list is never empty: a column without free cells ends
  // in "vol" instead of "nul vrij".
  parts.push_back(free > 0 ? NumberWord(free) + " vrij" : "vol");
  return SelectorPlaceName(col) + ": " + Join(parts, ", ") + ".";
}

std::string LineCellsText(const rules::LineList& lines, int line) {
  rules::CellPos from = lines.FirstEnd(line);
  rules::CellPos to = lines.SecondEnd(line);
  // Read from left to right, and a vertical line from the bottom up.
  if (to.x < from.x || (to.x == from.x && to.y < from.y)) std::swap(from, to);
  // The sign of each difference gives the step per cell. After the swap dx is 0 or 1, but dy is -1
  // on a falling line: (1,4) to (4,1) steps by (1,-1) through (2,3) and (3,2).
  const int dx = (to.x > from.x) - (to.x < from.x);
  const int dy = (to.y > from.y) - (to.y < from.y);
  std::vector<std::string> cells;
  for (int i = 0; i < CellCount(lines, line); ++i) {
    cells.push_back(CellText(from.x + i * dx, from.y + i * dy, /*comma=*/false));
  }
  return Join(cells, ", ", " en ");
}

std::string SelectorPlaceName(int16_t col) {
  return "Kolom " + std::to_string(col);
}

std::string BoardDescription(const rules::BoardGrid& board, int16_t selCol, const BoardNews& news) {
  std::string text;
  auto say = [&text](const std::string& sentence) {
    // Puts a space between sentences but none before the first.
    if (!text.empty()) text += ' ';
    text += sentence;
  };
  using Kind = BoardNews::Kind;
  if (news.kind == Kind::NewGame) say("Nieuw spel. U speelt met rood.");
  if (news.human) say("U speelt " + CellText(news.human->x, news.human->y) + ".");
  if (news.computer)
    say("De computer speelt " + CellText(news.computer->x, news.computer->y) + ".");
  if (news.block) say("Blok in " + CellText(news.block->x, news.block->y) + ".");
  // The outcome must follow the moves that led to it. Returning here keeps the selected column out
  // of the text once the game is over.
  if (news.outcome != Outcome::None) {
    say(OutcomeText(news));
    say("Druk op F2 voor een nieuw spel.");
    return text;
  }
  if (selCol < 1 || selCol > board.ColCount()) return text;  // before the first game
  // The news of a refused drop carries no column of its own, so the selected one is named.
  if (news.kind == Kind::FullColumn) {
    say("Kolom " + std::to_string(selCol) + " is vol, kies een andere kolom.");
  }
  say(ColumnText(board, selCol));
  return text;
}

}  // namespace speech
