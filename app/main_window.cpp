// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

#include "about/about_dialog.h"
#include "app/board_accessible.h"
#include "app/client_area.h"
#include "app/game.h"
#include "app/key_preview.h"
#include "app/pic_main.h"
#include "app/program_icon.h"
#include "app/version.h"
#include "app/window_screen.h"
#include "rules/board.h"
#include "view/painting.h"

namespace app {

// picMain's size as designed; the first resize handling fits it to the window.
constexpr int DesignSurfaceWidth = 609;
constexpr int DesignSurfaceHeight = 481;

Main::Main(opponent::UniformSource random, Seams seams)
    : aboutShown_(std::move(seams.aboutShown)), surface_(DesignSurfaceWidth, DesignSurfaceHeight) {
  setWindowTitle("Kolom-Zet");
  setWindowIcon(ProgramIcon(WindowIconSizes));

  InstallBoardAccessibility();
  client_ = new ClientAreaWidget(this);
  setCentralWidget(client_);
  picMain_ = new PicMain(surface_, client_);
  picMain_->setGeometry(0, 0, DesignSurfaceWidth, DesignSurfaceHeight);
  voice_ = new BoardVoice(*picMain_, layout_, std::move(seams.sendAccessibilityEvent));
  BuildHiddenControls();
  BuildMenus();
  game_ = std::make_unique<app::Game>(surface_, layout_, *picMain_, *Check1_, *voice_,
                                      std::move(random), std::move(seams.runMessageBox));

  // The client area starts at 614 x 486 pixels; the window is that plus its
  // menu bar, centred on the screen (again once its frame is known). The
  // layout gives the menu bar its height for the window's width, which on
  // Windows is a pixel more than its size hint.
  const int menuHeight = menuBar()->heightForWidth(InitialClientWidth);
  resize(InitialClientWidth,
         InitialClientHeight + (menuHeight > 0 ? menuHeight : menuBar()->sizeHint().height()));
  windowScreen_ = std::make_unique<WindowScreen>(*this, *picMain_, seams.nativeWindowKeepsItsScale);
  windowScreen_->CentreOnScreen();
  layout()->activate();

  // The way through the program, from here on.
  // Keys: key preview sees every key meant for any of the window's children,
  // before the child does, and hands the game's keys to the game, which
  // paints on the surface.
  keyPreview_ = std::make_unique<KeyPreview>(*this);
  connect(keyPreview_.get(), &KeyPreview::keyDown, game_.get(), &Game::KeyDown);
  connect(keyPreview_.get(), &KeyPreview::keyUp, game_.get(), &Game::KeyUp);
  connect(mnuNieuwSpel_, &QAction::triggered, game_.get(), &Game::NewGame);
  connect(cmdNewGame_, &QPushButton::clicked, game_.get(), &Game::NewGame);
  connect(mnuInfo_, &QAction::triggered, this, [this] {
    about::ShowAbout("Kolom-Zet", Version, ProgramIcon(AboutIconSizes), aboutShown_);
  });
  connect(mnuAfsluiten_, &QAction::triggered, this, [] { QCoreApplication::exit(0); });
  // The surface's refresh shows what changed on picMain: a drop at 4K then
  // copies one hole, not the whole picture. The surface counts device
  // pixels, the widget logical.
  surface_.SetRefreshCallback(
      [this](const QRect& changed) { picMain_->RepaintImageRect(changed); });
  // The resize handling, for every resize of the client area, a picture
  // that proves a pixel larger or smaller than the window shows (once that
  // paint is done), and a new scale of the window's screen.
  connect(client_, &ClientAreaWidget::resized, this, &Main::ResizeHandling);
  connect(picMain_, &PicMain::deviceSizeChanged, this, &Main::ResizeHandling, Qt::QueuedConnection);
  connect(windowScreen_.get(), &WindowScreen::rescaled, this, &Main::ResizeHandling);
}

// The watchers and the game go first, then the widgets, while the surface
// and the layout they show are still there.
Main::~Main() {
  windowScreen_.reset();
  keyPreview_.reset();
  game_.reset();
  delete client_;
}

int16_t Main::SelectedCol() const {
  return game_->SelCol();
}

int16_t Main::SelectorColumn() const {
  return game_->SelectorCol();
}

void Main::BuildMenus() {
  QMenu* mnuSpel = menuBar()->addMenu("&Spel");
  mnuNieuwSpel_ = mnuSpel->addAction("&Nieuw Spel");
  mnuNieuwSpel_->setShortcut(Qt::Key_F2);
  mnuSpel->addSeparator();
  mnuAfsluiten_ = mnuSpel->addAction("&Afsluiten");

  QMenu* mnuHelp = menuBar()->addMenu("&Help");
  mnuInfo_ = mnuHelp->addAction("&Info");
  mnuInfo_->setShortcut(Qt::Key_F1);
}

void Main::Load() {
  rules::InitBoardModel();
  view::LayoutBoard(layout_, surface_.InnerWidth(), surface_.InnerHeight());
  ResizeHandling();
  game_->NewGame();
}

void Main::ResizeHandling() {
  const double w = client_->width();
  const double h = client_->height();
  // The surface is made in the device pixels the window shows of the client
  // area, so a scaled screen shows it sharp and whole.
  const QSize device = picMain_->DeviceSizeFor(client_->size());
  const int deviceWidth = device.width();
  const int deviceHeight = device.height();
  if (w == static_cast<double>(LastSizeWidth) && h == static_cast<double>(LastSizeHeight) &&
      picMain_->devicePixelRatioF() == LastRatio && device == surface_.Image().size()) {
    return;
  }

  try {
    surface_.Resize(deviceWidth, deviceHeight);
  } catch (const std::bad_alloc&) {
    // The game goes on with the picture it has, the layout and LastSize that
    // belong to it; the next size that fits is painted in full.
    if (!pictureTooLarge_) {
      std::fprintf(stderr,
                   "kolom-zet: no memory for a picture of %d x %d pixels; the board keeps its "
                   "last picture until the window is made smaller\n",
                   deviceWidth, deviceHeight);
    }
    pictureTooLarge_ = true;
    return;
  }
  pictureTooLarge_ = false;
  picMain_->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h));
  view::LayoutBoard(layout_, surface_.InnerWidth(), surface_.InnerHeight());

  // picMain paints nothing until the new picture is finished: neither the old
  // picture during the event pass nor the board before its pieces. A nested
  // run leaves the showing to the outermost one.
  picMain_->HoldPicture();
  QCoreApplication::processEvents();

  view::DrawBoardFrame(surface_, layout_);
  view::DrawHoles(surface_, layout_);
  game_->RedrawSelector();
  view::RepaintPieces(surface_);

  LastSizeWidth = static_cast<int32_t>(std::lrint(static_cast<double>(client_->width())));
  LastSizeHeight = static_cast<int32_t>(std::lrint(static_cast<double>(client_->height())));
  LastRatio = picMain_->devicePixelRatioF();
  picMain_->ReleasePicture();
  surface_.Refresh();
  // A new size is no news: the board holds what it held.
}

// Hidden controls that nothing shows: the default button starts a new game
// when clicked, and the check box turns the human's drops into neutral
// blocks (game.cpp).
void Main::BuildHiddenControls() {
  cmdNewGame_ = new QPushButton("&Nieuw Spel", client_);
  cmdNewGame_->setGeometry(48, 368, 129, 33);
  cmdNewGame_->setDefault(true);
  cmdNewGame_->hide();

  Check1_ = new QCheckBox("Neutrale blokken invoegen", client_);
  Check1_->setGeometry(360, 360, 193, 33);
  Check1_->setChecked(false);
  Check1_->hide();
}

}  // namespace app
