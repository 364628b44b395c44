// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "about/about_dialog.h"
#include "app/board_accessible.h"
#include "app/key_codes.h"
#include "app/message_box.h"
#include "app/program_icon.h"
#include "app/version.h"
#include "rules/board.h"
#include "view/painting.h"

namespace app {

PicMain::PicMain(const view::Surface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PicMain::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage& image = surface_.Image();
  // The image is in device pixels: drawn into the logical rectangle of the
  // same device size, every image pixel lands on one screen pixel.
  const qreal ratio = devicePixelRatioF();
  painter.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image);
}

// picMain's size as designed; the first resize handling fits it to the window.
constexpr int DesignSurfaceWidth = 609;
constexpr int DesignSurfaceHeight = 481;

Main::Main(opponent::UniformSource random)
    : random_(std::move(random)), surface_(DesignSurfaceWidth, DesignSurfaceHeight) {
  setWindowTitle("Kolom-Zet");
  setWindowIcon(ProgramIcon());

  InstallBoardAccessibility();
  client_ = new ClientAreaWidget(this);
  setCentralWidget(client_);
  picMain_ = new PicMain(surface_, client_);
  picMain_->setGeometry(0, 0, DesignSurfaceWidth, DesignSurfaceHeight);

  BuildMenus();

  // The client area starts at 614 x 486 pixels; the window is that plus its
  // menu bar, centred on the screen (again once its frame is known).
  resize(InitialClientWidth, InitialClientHeight + menuBar()->sizeHint().height());
  CentreOnScreen();
  layout()->activate();
  WatchScreen();

  // Only what changed is repainted: a drop at 4K then copies one hole, not
  // the whole picture. The surface counts device pixels, the widget logical.
  surface_.SetRefreshCallback([this](const QRect& changed) {
    if (changed.isEmpty()) return;
    const qreal ratio = picMain_->devicePixelRatioF();
    const QRectF logical(changed.x() / ratio, changed.y() / ratio, changed.width() / ratio,
                         changed.height() / ratio);
    picMain_->repaint(logical.toAlignedRect());
  });
  // Key preview: the window sees every key meant for any of its children;
  // the same filter sees the client area's resizes.
  qApp->installEventFilter(this);
}

Main::~Main() {
  qApp->removeEventFilter(this);
}

void Main::CentreOnScreen() {
  QScreen* screen = this->screen();
  if (screen == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());  // a window's position is that of its frame
}

void Main::WatchScreen() {
  disconnect(screenLogicalDpi_);
  disconnect(screenPhysicalDpi_);
  QScreen* screen = this->screen();
  if (screen == nullptr) return;
  // Wayland reports a new output scale only through these, with the window's
  // ratio already changed. Queued: the platform finishes its own part first.
  screenLogicalDpi_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                              &Main::ScreenScaleChanged, Qt::QueuedConnection);
  screenPhysicalDpi_ = connect(screen, &QScreen::physicalDotsPerInchChanged, this,
                               &Main::ScreenScaleChanged, Qt::QueuedConnection);
}

void Main::ScreenScaleChanged() {
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
  // Before Qt 6.6 a Wayland surface keeps the buffer scale its output had
  // when the surface was made: a picture in the new device pixels would be
  // shown halved and blown up again. A new surface takes the output's scale.
  if (QGuiApplication::platformName() == QLatin1String("wayland") && isVisible() &&
      QApplication::activeModalWidget() == nullptr && picMain_->devicePixelRatioF() != LastRatio) {
    hide();
    windowHandle()->destroy();
    show();
    picMain_->setFocus();
  }
#endif
  ResizeHandling();
}

void Main::BuildMenus() {
  QMenu* mnuSpel = menuBar()->addMenu("&Spel");
  mnuNieuwSpel_ = mnuSpel->addAction("&Nieuw Spel");
  mnuNieuwSpel_->setShortcut(Qt::Key_F2);
  connect(mnuNieuwSpel_, &QAction::triggered, this, [this] { NewGame(); });
  mnuSpel->addSeparator();
  mnuAfsluiten_ = mnuSpel->addAction("&Afsluiten");
  connect(mnuAfsluiten_, &QAction::triggered, this, [] { QCoreApplication::exit(0); });

  QMenu* mnuHelp = menuBar()->addMenu("&Help");
  mnuInfo_ = mnuHelp->addAction("&Info");
  mnuInfo_->setShortcut(Qt::Key_F1);
  connect(mnuInfo_, &QAction::triggered, this,
          [this] { about::ShowAbout("Kolom-Zet", Version, windowIcon()); });
}

void Main::Load() {
  rules::InitBoardModel();
  view::LayoutBoard(layout_, surface_.InnerWidth(), surface_.InnerHeight());
  ResizeHandling();
  NewGame();
}

void Main::ResizeHandling() {
  const double w = client_->width();
  const double h = client_->height();
  if (w == static_cast<double>(LastSizeWidth) && h == static_cast<double>(LastSizeHeight) &&
      picMain_->devicePixelRatioF() == LastRatio) {
    return;
  }

  picMain_->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h));
  // The surface is made in device pixels, so a scaled screen shows it sharp.
  const qreal ratio = picMain_->devicePixelRatioF();
  surface_.Resize(static_cast<int>(std::lrint(w * ratio)), static_cast<int>(std::lrint(h * ratio)));
  view::LayoutBoard(layout_, surface_.InnerWidth(), surface_.InnerHeight());

  // picMain paints nothing until the new picture is finished: neither the old
  // picture during the event pass nor the board before its pieces. A nested
  // run leaves the showing to the outermost one.
  if (pictureHolds_++ == 0) picMain_->setUpdatesEnabled(false);
  QCoreApplication::processEvents();

  view::DrawBoardFrame(surface_, layout_);
  view::DrawHoles(surface_, layout_);
  SelectorCol = 0;
  view::DrawSelector(surface_, layout_, SelCol, SelectorCol);
  view::RepaintPieces(surface_);

  LastSizeWidth = static_cast<int32_t>(std::lrint(static_cast<double>(client_->width())));
  LastSizeHeight = static_cast<int32_t>(std::lrint(static_cast<double>(client_->height())));
  LastRatio = picMain_->devicePixelRatioF();
  if (--pictureHolds_ == 0) picMain_->setUpdatesEnabled(true);
  surface_.Refresh();
  // Before the first game (SelCol 0, at start-up) there is no board to tell
  // of yet: the new game that follows tells it.
  if (SelCol != 0) Announce();
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    ResizeHandling();
    return false;
  }
  if (watched == this) {
    switch (event->type()) {
      // A move to a screen of another scale, on X11 and elsewhere.
      case QEvent::ScreenChangeInternal:
        WatchScreen();
        ResizeHandling();
        break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
      case QEvent::DevicePixelRatioChange:
        ResizeHandling();
        break;
#endif
      case QEvent::Show:
      case QEvent::Move:
        // Centred once more when the frame first shows: before that the
        // window manager has not said how large it is.
        if (!centredWithFrame_ && isVisible() && frameGeometry() != geometry()) {
          centredWithFrame_ = true;
          CentreOnScreen();
        }
        break;
      default:
        break;
    }
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  // The menu bar, entered with Alt, moves between its menus with the arrows.
  if (qobject_cast<QMenuBar*>(widget) != nullptr) return false;

  auto* key = static_cast<QKeyEvent*>(event);
  const int16_t code = KeyCodeOf(key->key());
  if (code == 0) return false;  // not ours: menus, shortcuts and the rest go on as usual
  const int16_t shift = ShiftStateOf(static_cast<int>(key->modifiers()));
  if (event->type() == QEvent::KeyPress) {
    KeyDown(code, shift);  // a held key moves once per repeat
  } else if (!key->isAutoRepeat()) {
    KeyUp(code, shift);  // a held key drops once, when it is let go
  }
  return true;
}

void Main::FillHole(int16_t col, int16_t row, int32_t colour) {
  view::FillHole(surface_, col, row, colour);
  if (colour == rules::ComputerColour) news_.computer = rules::MakeCellPos(col, row);
}

void Main::DrawWinLines(const rules::LineList& lines) {
  view::DrawWinLines(surface_, lines);
  news_.lines = lines;
}

void Main::EraseSelector() {
  view::EraseSelector(surface_, layout_, SelCol);
}

void Main::Refresh() {
  surface_.Refresh();
}

void Main::ShowMessage(const std::string& text, const std::string& title,
                       opponent::MessageIcon icon) {
  // An outcome decided inside a resize's event pass: the picture it is about
  // goes on screen before the box opens.
  if (pictureHolds_ > 0) {
    picMain_->setUpdatesEnabled(true);
    picMain_->repaint();
    picMain_->setUpdatesEnabled(false);
  }
  // The board tells the outcome before the box takes the focus.
  news_.outcome = text == WinText              ? Outcome::HumanWon
                  : text == opponent::LossText ? Outcome::ComputerWon
                  : text == opponent::DrawText ? Outcome::Draw
                                               : news_.outcome;
  Announce();
  app::ShowMessage(this, text, title, icon);
}

// No player ever sees the hidden controls, so they are made the first time
// something asks for them: made at start-up, they cost the first frame two
// more blocks of widget code in memory.
QPushButton* Main::cmdNewGame() {
  if (cmdNewGame_ == nullptr) {
    cmdNewGame_ = new QPushButton("&Nieuw Spel", client_);
    cmdNewGame_->setGeometry(48, 368, 129, 33);
    cmdNewGame_->setDefault(true);
    cmdNewGame_->hide();
    connect(cmdNewGame_, &QPushButton::clicked, this, [this] { NewGame(); });
  }
  return cmdNewGame_;
}

QCheckBox* Main::Check1() {
  if (Check1_ == nullptr) {
    Check1_ = new QCheckBox("Neutrale blokken invoegen", client_);
    Check1_->setGeometry(360, 360, 193, 33);
    Check1_->setChecked(false);
    Check1_->hide();
  }
  return Check1_;
}

bool Main::NeutralBlocksOn() const {
  // A check box not made yet has never been checked.
  return Check1_ != nullptr && Check1_->isChecked();
}

void Main::Announce() {
  AnnounceBoard(*picMain_, QString::fromStdString(BoardDescription(rules::Board, SelCol, news_)));
}

}  // namespace app
