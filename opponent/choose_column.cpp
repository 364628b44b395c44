#include "opponent/choose_column.h"

#include <cmath>
#include <vector>

#include "rules/board.h"
#include "rules/check_four.h"
#include "rules/check_open_three.h"

namespace opponent {
namespace {

using rules::Board;
using rules::Cols;
using rules::Rows;

// Stages 1 to 4: the first column, from the left, whose lowest free cell
// passes the test.
template <typename Test>
std::optional<Move> FirstColumnWhere(Test test) {
  for (int16_t c = 1; c <= Cols; ++c) {
    const int16_t r = rules::LowestFreeRow(c);
    if (r == -1) continue;
    if (test(c, r)) return Move{c, r};
  }
  return std::nullopt;
}

bool CompletesFour(int16_t c, int16_t r, int32_t code) {
  rules::LineList discarded;
  return rules::CheckFour(rules::MakeCellPos(c, r), code, Board, discarded);
}

}  // namespace

int16_t RandomColumn(double r) {
  return static_cast<int16_t>(std::floor(r * static_cast<double>(Cols - 1) + 0.5) + 1);
}

std::optional<Move> ChooseColumn(const UniformSource& random) {
  const int32_t human = rules::HumanCode;
  const int32_t computer = rules::ComputerCode;

  if (auto m =
          FirstColumnWhere([&](int16_t c, int16_t r) { return CompletesFour(c, r, computer); }))
    return m;
  if (auto m = FirstColumnWhere([&](int16_t c, int16_t r) { return CompletesFour(c, r, human); }))
    return m;
  if (auto m = FirstColumnWhere(
          [&](int16_t c, int16_t r) { return rules::CheckOpenThree(c, r, human, Board); }))
    return m;
  if (auto m = FirstColumnWhere(
          [&](int16_t c, int16_t r) { return rules::CheckOpenThree(c, r, computer, Board); }))
    return m;

  // Stage 5: a random column that does not hand the human a four or an open
  // three in the cell just above the computer's piece. Indexed from 1.
  std::vector<bool> AllowedCols(static_cast<std::size_t>(Cols) + 1, true);
  std::vector<bool> FullCols(static_cast<std::size_t>(Cols) + 1, false);
  bool anyAllowed = false;
  bool allFull = true;
  for (int16_t c = 1; c <= Cols; ++c) {
    const int16_t k = rules::LowestFreeRow(c);
    if (k == -1) {
      FullCols[c] = true;
      AllowedCols[c] = false;
    } else if (k != Rows) {
      const auto above = static_cast<int16_t>(k + 1);
      if (CompletesFour(c, above, human)) AllowedCols[c] = false;
      if (rules::CheckOpenThree(c, above, human, Board)) AllowedCols[c] = false;
    }
    anyAllowed = anyAllowed || AllowedCols[c];
    allFull = allFull && FullCols[c];
  }
  if (allFull) return std::nullopt;

  int16_t j;
  do {
    j = RandomColumn(random());
  } while (FullCols.at(j) || (anyAllowed && !AllowedCols.at(j)));
  return Move{j, rules::LowestFreeRow(j)};
}

}  // namespace opponent
