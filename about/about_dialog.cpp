// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/about_dialog.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <array>
#include <utility>

namespace about {
namespace {

constexpr view::Colour DarkBlue = About::BackgroundColour;
constexpr view::Colour Orange = 0x80FF;
constexpr view::Colour Brown = 0x1D3878;
constexpr view::Colour Yellow = 0xFFFF;
constexpr view::Colour LightYellow = 0x80FFFF;

// The background's stops, left to right.
constexpr std::array<int32_t, 6> BackgroundStops{Orange,   Brown,    DarkBlue,
                                                 DarkBlue, DarkBlue, DarkBlue};

const char* const CopyrightNotice = "\u00A9 2026 het Kolom-Zet-team";

// The Enter key: Return on the main block and Enter on the keypad alike.
bool IsEnter(const QKeyEvent& key) {
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

QColor ToQColor(view::Colour colour) {
  return QColor::fromRgb(view::ToQRgb(colour));
}

QFont CourierNew(qreal points, bool bold) {
  // Where Courier New itself is missing, fontconfig picks its metric twin.
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

template <typename Label = QLabel>
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry) {
  auto* label = new Label(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setText(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

void SetColours(QWidget& widget, const QColor& background, const QColor& text) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  widget.setPalette(palette);
}

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  window.move(area.x() + (area.width() - window.width()) / 2,
              area.y() + (area.height() - window.height()) / 2);
}

}  // namespace

About::About() : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
  InstallOkButtonAccessibility();
  setObjectName(QStringLiteral("About"));
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(ClientWidth, ClientHeight);
  setModal(true);
  setMouseTracking(true);
  SetColours(*this, ToQColor(DarkBlue), palette().color(QPalette::WindowText));

  const QColor windowText = QApplication::palette().color(QPalette::WindowText);

  progIcon_ =
      static_cast<PictureBox*>(MakeLabel<PictureBox>(this, "ProgIcon", QRect(16, 24, 57, 57)));
  progIcon_->setText(QString());
  progIcon_->setAutoFillBackground(true);
  SetColours(*progIcon_, ToQColor(Orange), windowText);

  label2_ = MakeLabel(this, "Label2", QRect(16, 96, 265, 25));
  label2_->setFont(CourierNew(12, true));
  label3_ = MakeLabel(this, "Label3", QRect(16, 120, 257, 25));
  label3_->setFont(CourierNew(12, false));
  label1_ = MakeLabel(this, "Label1", QRect(16, 152, 208, 77));
  label1_->setWordWrap(true);
  // Transparent: the gradient the window paints shows around the text.
  for (QLabel* label : {label2_, label3_, label1_}) {
    label->setAutoFillBackground(false);
    SetColours(*label, ToQColor(DarkBlue), ToQColor(Yellow));
  }

  lblQuit_ = MakeLabel<OkButtonLabel>(this, "lblQuit", QRect(288, 200, 89, 25));
  // The focus rests on "OK", so a screen reader starts there; keys reach the
  // window's own handling all the same.
  lblQuit_->setFocusPolicy(Qt::StrongFocus);
  lblQuit_->setText(QStringLiteral("OK"));
  lblQuit_->setAlignment(Qt::AlignCenter);
  lblQuit_->setFont(CourierNew(15.75, false));
  lblQuit_->setAutoFillBackground(true);
  lblQuit_->setMouseTracking(true);
  lblQuit_->setFrameStyle(QFrame::NoFrame);
  SetColours(*lblQuit_, ToQColor(LightYellow), windowText);

  // Key preview and mouse handling: the window sees every key and move first,
  // whichever child has the focus or the pointer.
  installEventFilter(this);
  for (QLabel* child : {static_cast<QLabel*>(progIcon_), label2_, label3_, label1_, lblQuit_}) {
    child->installEventFilter(this);
  }
}

float About::ScaleWidth() const {
  const float pixels = surface_.InnerWidth();
  return scaleMode_ == ScaleUnit::Twips ? pixels * TwipsPerPixel : pixels;
}

float About::ScaleHeight() const {
  const float pixels = surface_.InnerHeight();
  return scaleMode_ == ScaleUnit::Twips ? pixels * TwipsPerPixel : pixels;
}

void About::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawImage(0, 0, surface_.Image());
}

void About::ShowBorder() {
  borderShown_ = true;
  lblQuit_->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblQuit_->setLineWidth(1);
}

void About::RemoveBorder() {
  if (!borderShown_) return;
  borderShown_ = false;
  lblQuit_->setFrameStyle(QFrame::NoFrame);
}

// Enter held down shows the highlight, as the pointer over "OK" does; any
// other key takes it away.
void About::KeyDown(bool enter) {
  if (enter) enterDown_ = true;
  if (enter) {
    ShowBorder();
  } else {
    RemoveBorder();
  }
}

// Only the release of Enter acts: it closes the window like a click on "OK".
// The press must have come to this window too: Enter that chose "Info" in the
// menu is released after the window opened, and must not close it at once.
void About::KeyUp(bool enter) {
  if (enter && enterDown_) accept();
}

bool About::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // Taken here, so the dialog's own Escape and default-button keys never run.
      KeyDown(IsEnter(*static_cast<QKeyEvent*>(event)));
      return true;
    case QEvent::KeyRelease: {
      const auto& key = *static_cast<QKeyEvent*>(event);
      // Holding a key repeats its press, not its release.
      if (!key.isAutoRepeat()) KeyUp(IsEnter(key));
      return true;
    }
    case QEvent::MouseMove:
      if (watched == lblQuit_) {
        ShowBorder();
      } else if (watched == this) {
        RemoveBorder();
      }
      // Moves over the other controls change nothing and must not reach the
      // window as moves over its background.
      return true;
    case QEvent::MouseButtonPress:
      if (watched == lblQuit_) {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        quitPressed_ = mouse.button() == Qt::LeftButton;
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      if (watched == lblQuit_) {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        // A click: pressed and released on "OK".
        const bool click = quitPressed_ && mouse.button() == Qt::LeftButton &&
                           lblQuit_->rect().contains(mouse.position().toPoint());
        quitPressed_ = false;
        if (click) accept();
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void ShowAbout(const QString& ProjectName, const QString& intVersion, const QIcon& picIcon,
               const AboutShownHook& shown) {
  About dialog;
  dialog.SetPicture(picIcon);
  dialog.setWindowTitle(QStringLiteral("About ") + ProjectName);
  dialog.Label2()->setText(ProjectName);
  dialog.Label3()->setText(QStringLiteral("Versie ") + intVersion);
  dialog.Label1()->setText(QString::fromUtf8(CopyrightNotice));
  // A screen reader speaks the window's name and the labels of three words or
  // more: the version goes with the name, so that it is read too.
  dialog.setAccessibleName(dialog.windowTitle() + QStringLiteral(", ") + dialog.Label3()->text());
  // Into the persistent image before the window is visible.
  PaintGradient(dialog, BackgroundStops, LeftToRight);
  CentreOnScreen(dialog);
  // Windows shows a tool window without making it the active one: Enter
  // would go to the main window, which the dialog blocks.
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.activateWindow(); });
  if (shown) QTimer::singleShot(0, &dialog, [&dialog, &shown] { shown(dialog); });
  dialog.exec();
}

}  // namespace about
