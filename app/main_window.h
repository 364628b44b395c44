// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: the drawing surface that fills its client area, the
// hidden controls, the menus, the start-up, the resize handling and the game
// flow (new game, column selection, the human's drop). The computer's turn
// paints through the TurnWindow interface this window implements.

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>

#include "app/board_speech.h"
#include "app/pic_main.h"
#include "opponent/computer_move.h"
#include "opponent/random_source.h"
#include "view/layout.h"
#include "view/surface.h"

class QAction;
class QCheckBox;
class QPushButton;

namespace app {

class KeyPreview;
class WindowScreen;

class Main : public QMainWindow, public opponent::TurnWindow {
  Q_OBJECT

 public:
  static constexpr int InitialClientWidth = 614;
  static constexpr int InitialClientHeight = 486;

  explicit Main(opponent::UniformSource random);
  ~Main() override;

  // The start-up: the board model, the first layout and paint, a new game;
  // shows the window.
  void Load();

  // The game flow.
  void NewGame();
  void KeyDown(int16_t keyCode, int16_t shift);
  void KeyUp(int16_t keyCode, int16_t shift);

  // Fits the surface to the client area, lays the board out and repaints
  // everything from the board, unless the client size and the screen's scale
  // are both unchanged.
  void ResizeHandling();

  // TurnWindow.
  void FillHole(int16_t col, int16_t row, int32_t colour) override;
  void DrawWinLines(const rules::LineList& lines) override;
  void EraseSelector() override;
  void Refresh() override;
  void ReportTurn(const opponent::TurnReport& turn) override;
  void ShowMessage(const std::string& text, const std::string& title,
                   opponent::MessageIcon icon) override;

  // What tests look at.
  const view::Surface& Surface() const { return surface_; }
  const view::BoardLayout& Layout() const { return layout_; }
  int16_t SelectedCol() const { return SelCol; }
  int16_t SelectorColumn() const { return SelectorCol; }
  QWidget* picMain() const { return picMain_; }
  QWidget* ClientArea() const { return client_; }
  // The hidden controls.
  QCheckBox* Check1() const { return Check1_; }
  QPushButton* cmdNewGame() const { return cmdNewGame_; }

  static const std::string WinText;
  static const std::string WinTitle;

 private:
  void BuildMenus();
  void BuildHiddenControls();
  void NeutralBlockDrop();
  void HumanWins(rules::CellPos piece, const rules::LineList& lines);
  // Tells a screen reader what the last action did and what the board now
  // holds: every action's news comes through here.
  void Tell(const BoardNews& news);

  opponent::UniformSource random_;
  view::Surface surface_;
  view::BoardLayout layout_;
  int16_t SelCol = 0;
  int16_t SelectorCol = 0;
  // The client size the resize handling last ran for in full.
  int32_t LastSizeWidth = 0;
  int32_t LastSizeHeight = 0;
  // The human's piece of the turn under way, for the turn's news.
  rules::CellPos humanPiece_;
  // The device pixel ratio it last ran for: a new scale needs a new surface.
  qreal LastRatio = 0;
  // The last resize found no memory for its picture; told once on stderr.
  bool pictureTooLarge_ = false;
  // Runs of the resize handling under way; picMain paints only at none.
  int pictureHolds_ = 0;

  ClientAreaWidget* client_ = nullptr;
  PicMain* picMain_ = nullptr;
  QPushButton* cmdNewGame_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QAction* mnuNieuwSpel_ = nullptr;
  QAction* mnuAfsluiten_ = nullptr;
  QAction* mnuInfo_ = nullptr;
  std::unique_ptr<KeyPreview> keyPreview_;
  std::unique_ptr<WindowScreen> windowScreen_;
};

}  // namespace app
