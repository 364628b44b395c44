// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/painting.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace view {

namespace {

// Paints the board by drawing outlines and then flood filling inside them from a hole's centre, so
// a piece changes colour without its outline being redrawn. DrawBoardFrame clears the surface, so
// it comes first; DrawHoles then fills the hole-centre table that the later painting reads, and
// pieces, selector and winning lines follow. Pens and brushes are scoped objects, current only
// while they live.
constexpr int32_t OutlineWidth = 2;
constexpr int32_t WinLineWidth = 5;

// The pen and brush current in the caller decide how the disc looks. Centre x 100 with radius 20
// gives a box from 80 to 120.
void DrawDisc(Surface& surface, const BoardLayout& layout, rules::CellPos centre) {
  const int32_t r = layout.HoleRadius;
  surface.Ellipse(centre.x - r, centre.y - r, centre.x + r, centre.y + r);
}

// One brush over every cell of the board that holds `code`.
void RefillCells(Surface& surface, int32_t code, Colour colour) {
  ScopedBrush brush(surface, colour);
  for (int16_t col = 1; col <= rules::Cols; ++col) {
    for (int16_t row = 1; row <= rules::Rows; ++row) {
      if (rules::Board(col, row) != code) continue;
      const rules::CellPos centre = HoleCentre(col, row);
      // The fill replaces everything inside the black outline, including the part of a winning
      // line that crosses the hole.
      surface.FloodFillBorder(centre.x, centre.y, Black);
    }
  }
}

}  // namespace

void DrawBoardFrame(Surface& surface, const BoardLayout& layout) {
  surface.Clear();
  std::optional<ScopedPen> pen(std::in_place, surface, OutlineWidth, Black);
  ScopedBrush brush(surface, Blue);
  surface.Rectangle(layout.BoardLeft, layout.BoardTop, layout.BoardRight, layout.BoardBottom);
  // The fill below needs only the brush, which stays current until the function ends.
  pen.reset();
  const auto x = static_cast<int32_t>(std::lrint(static_cast<double>(surface.InnerWidth()) / 2));
  const auto y = static_cast<int32_t>(std::lrint(static_cast<double>(surface.InnerHeight()) / 2));
  surface.FloodFillBorder(x, y, Black);
}

void DrawHoles(Surface& surface, BoardLayout& layout) {
  // Must run before the first HoleCentre call, and needs the board rectangle already in `layout`.
  LayoutHoles(layout);
  ScopedPen pen(surface, OutlineWidth, Black);
  ScopedBrush brush(surface, White);
  for (auto row = rules::Rows; row >= 1; --row) {
    for (int16_t col = 1; col <= rules::Cols; ++col) {
      const rules::CellPos centre = HoleCentre(col, row);
      DrawDisc(surface, layout, centre);
      surface.FloodFillBorder(centre.x, centre.y, Black);
    }
  }
}

void EraseSelector(Surface& surface, const BoardLayout& layout, int16_t column) {
  // Same radius and pen width as in DrawSelector, so the green outline lands on the black one.
  ScopedPen pen(surface, OutlineWidth, Green);
  ScopedBrush brush(surface, Green);
  const rules::CellPos centre = HoleCentre(column, static_cast<int16_t>(rules::Rows + 1));
  DrawDisc(surface, layout, centre);
  surface.SetFillColour(Green);
  surface.FloodFillBorder(centre.x, centre.y, Green);
}

void DrawSelector(Surface& surface, const BoardLayout& layout, int16_t SelCol,
                  int16_t& SelectorCol) {
  if (SelectorCol != SelCol) {
    // Column 0 has no hole centre, and HoleCentre would throw for it.
    if (SelectorCol != 0) EraseSelector(surface, layout, SelectorCol);
    ScopedPen pen(surface, OutlineWidth, Black);
    ScopedBrush brush(surface, rules::HumanColour);
    const rules::CellPos centre = HoleCentre(SelCol, static_cast<int16_t>(rules::Rows + 1));
    DrawDisc(surface, layout, centre);
    surface.SetFillColour(rules::HumanColour);
    surface.FloodFillBorder(centre.x, centre.y, Black);
    // Kept by the caller, so the next call knows which disc to erase.
    SelectorCol = SelCol;
  }
  surface.Refresh();
}

void FillHole(Surface& surface, int16_t column, int16_t row, Colour colour) {
  ScopedBrush brush(surface, colour);
  const rules::CellPos centre = HoleCentre(column, row);
  surface.FloodFillBorder(centre.x, centre.y, Black);
}

void DrawWinLines(Surface& surface, const rules::LineList& lines) {
  ScopedPen pen(surface, WinLineWidth, Magenta);
  // Two entries make one line: a size of 4 gives n = 2, and k = 2 joins entries 4 and 3.
  const auto n = static_cast<int16_t>(std::lrint(lines.Size() / 2.0));
  auto centreOf = [](const rules::CellPos& cell) {
    const auto col = static_cast<int16_t>(cell.x);
    const auto row = static_cast<int16_t>(cell.y);
    // Catches values changed by the narrowing: 65537 would become column 1 and pass HoleCentre's
    // own check.
    if (col != cell.x || row != cell.y) throw std::out_of_range("line end off the board");
    return HoleCentre(col, row);
  };
  for (int16_t k = 1; k <= n; ++k) {
    const rules::CellPos from = centreOf(lines.Entry(2 * k));
    const rules::CellPos to = centreOf(lines.Entry(2 * k - 1));
    surface.MoveTo(from.x, from.y);
    surface.LineTo(to.x, to.y);
  }
}

void RepaintPieces(Surface& surface) {
  RefillCells(surface, rules::HumanCode, rules::HumanColour);
  RefillCells(surface, rules::ComputerCode, rules::ComputerColour);
  // Neutral blocks too, or a resize would show them as empty holes.
  RefillCells(surface, rules::NeutralCode, rules::NeutralColour);
}

}  // namespace view
