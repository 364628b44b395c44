// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: the drawing surface that fills its client area, the menus,
// the start-up, the resize handling and the game flow (new game, column
// selection, the human's drop). The computer's turn paints through the
// TurnWindow interface this window implements.

#include <QMainWindow>
#include <cstdint>

#include "app/board_speech.h"
#include "opponent/computer_move.h"
#include "opponent/random_source.h"
#include "view/layout.h"
#include "view/surface.h"

class QAction;
class QCheckBox;
class QPushButton;

namespace app {

// Shows the surface's persistent image, one image pixel per device pixel.
class PicMain : public QWidget {
  Q_OBJECT

 public:
  PicMain(const view::Surface& surface, QWidget* parent);

  // What the board tells a screen reader (board_accessible.h).
  const QString& Description() const { return description_; }
  void SetDescription(const QString& text) {
    description_ = text;
    ++announcements_;
  }
  // How often the board has told its state.
  int Announcements() const { return announcements_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The picture does not show the focus, so gaining or losing it repaints
  // nothing (a widget repaints itself on both by default).
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

 private:
  const view::Surface& surface_;
  QString description_;
  int announcements_ = 0;
};

// The client area; its own class so that a screen reader is offered only
// the controls in it that are shown.
class ClientAreaWidget : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
};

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
  void ShowMessage(const std::string& text, const std::string& title,
                   opponent::MessageIcon icon) override;

  // What tests look at.
  const view::Surface& Surface() const { return surface_; }
  const view::BoardLayout& Layout() const { return layout_; }
  int16_t SelectedCol() const { return SelCol; }
  int16_t SelectorColumn() const { return SelectorCol; }
  QWidget* picMain() const { return picMain_; }
  QWidget* ClientArea() const { return client_; }
  // The hidden controls, made on first use.
  QCheckBox* Check1();
  QPushButton* cmdNewGame();

  static const std::string WinText;
  static const std::string WinTitle;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void NeutralBlockDrop();
  // Whether Check1 is checked, without making it.
  bool NeutralBlocksOn() const;
  void HumanWins(const rules::LineList& lines);
  // Tells a screen reader what the board now holds and what just happened.
  void Announce();
  // The screen's scale changes without a resize: reported through the
  // screen the window is on, which is watched anew whenever it changes.
  void WatchScreen();
  void ScreenScaleChanged();
  void CentreOnScreen();

  opponent::UniformSource random_;
  view::Surface surface_;
  view::BoardLayout layout_;
  int16_t SelCol = 0;
  int16_t SelectorCol = 0;
  // The client size the resize handling last ran for in full.
  int32_t LastSizeWidth = 0;
  int32_t LastSizeHeight = 0;
  BoardNews news_;  // the last action, for the screen reader
  // The device pixel ratio it last ran for: a new scale needs a new surface.
  qreal LastRatio = 0;
  // The frame is only known once a window manager has framed the window.
  bool centredWithFrame_ = false;
  QMetaObject::Connection screenLogicalDpi_;
  QMetaObject::Connection screenPhysicalDpi_;
  // Runs of the resize handling under way; picMain paints only at none.
  int pictureHolds_ = 0;

  QWidget* client_ = nullptr;
  PicMain* picMain_ = nullptr;
  QPushButton* cmdNewGame_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QAction* mnuNieuwSpel_ = nullptr;
  QAction* mnuAfsluiten_ = nullptr;
  QAction* mnuInfo_ = nullptr;
};

}  // namespace app
