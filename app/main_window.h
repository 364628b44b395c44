// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: the drawing surface that fills its client area, the
// hidden controls, the menus, the start-up and the resize handling. It holds
// the game (game.h) and shows what the game paints; its constructor connects
// the parts, so a key can be followed from there to the board.

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <optional>

#include "about/about_dialog.h"
#include "app/board_voice.h"
#include "app/client_area.h"
#include "app/message_box.h"
#include "app/pic_main.h"
#include "opponent/random_source.h"
#include "view/layout.h"
#include "view/surface.h"

class QAction;
class QCheckBox;
class QPushButton;

namespace app {

class Game;
class KeyPreview;
class WindowScreen;

// What the window is given besides its random source; an empty one leaves
// the program's own. Tests give their own, and they go with the window they
// were given to.
struct Seams {
  // Shows the outcomes' message boxes (message_box.h).
  MessageBoxRunner runMessageBox;
  // Sees the About window once it shows (about_dialog.h).
  about::AboutShownHook aboutShown;
  // Takes the board's accessibility events (board_voice.h).
  AccessibilityEventSender sendAccessibilityEvent;
  // Whether the native window keeps its scale (window_screen.h).
  std::optional<bool> nativeWindowKeepsItsScale;
};

class Main : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int InitialClientWidth = 614;
  static constexpr int InitialClientHeight = 486;

  explicit Main(opponent::UniformSource random, Seams seams = {});
  ~Main() override;

  // The start-up: the board model, the first layout and paint, a new game;
  // shows the window.
  void Load();

  // The one way into the resize handling, whatever calls for it: a resize of
  // the client area, a picture whose device size proves other than the
  // window shows, or a new screen scale. Fits the surface to the client
  // area, lays the board out and repaints everything from the board, unless
  // the client size and the screen's scale are both unchanged.
  void ResizeHandling();

  // What tests look at.
  app::Game& game() const { return *game_; }
  const view::Surface& Surface() const { return surface_; }
  const view::BoardLayout& Layout() const { return layout_; }
  int16_t SelectedCol() const;
  int16_t SelectorColumn() const;
  PicMain* picMain() const { return picMain_; }
  ClientAreaWidget* ClientArea() const { return client_; }
  // The hidden controls.
  QCheckBox* Check1() const { return Check1_; }
  QPushButton* cmdNewGame() const { return cmdNewGame_; }

 private:
  void BuildMenus();
  void BuildHiddenControls();

  const about::AboutShownHook aboutShown_;
  view::Surface surface_;
  view::BoardLayout layout_;
  // The client size the resize handling last ran for in full.
  int32_t LastSizeWidth = 0;
  int32_t LastSizeHeight = 0;
  // The device pixel ratio it last ran for: a new scale needs a new surface.
  qreal LastRatio = 0;
  // The last resize found no memory for its picture; told once on stderr.
  bool pictureTooLarge_ = false;

  ClientAreaWidget* client_ = nullptr;
  PicMain* picMain_ = nullptr;
  QPushButton* cmdNewGame_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QAction* mnuNieuwSpel_ = nullptr;
  QAction* mnuAfsluiten_ = nullptr;
  QAction* mnuInfo_ = nullptr;
  BoardVoice* voice_ = nullptr;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<KeyPreview> keyPreview_;
  std::unique_ptr<WindowScreen> windowScreen_;
};

}  // namespace app
