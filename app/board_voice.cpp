// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/board_voice.h"

#include <QPointF>
#include <QRectF>
#include <utility>

#include "app/pic_main.h"
#include "rules/board.h"

namespace app {

SpeechPath SpeechPathFor(const QVersionNumber& runningQt, bool builtWithAnnouncements) {
  if (runningQt < QVersionNumber(6, 8)) return SpeechPath::LabelReread;
  return builtWithAnnouncements ? SpeechPath::Announcement : SpeechPath::DescriptionChange;
}

BoardVoice::BoardVoice(PicMain& board, const view::BoardLayout& layout,
                       AccessibilityEventSender send)
    : QObject(&board), board_(board), layout_(layout), send_(std::move(send)) {}

const BoardVoice* BoardVoice::Of(const QObject* board) {
  return board->findChild<BoardVoice*>(QString(), Qt::FindDirectChildrenOnly);
}

void BoardVoice::Send(QAccessibleEvent& event) const {
  if (send_) {
    send_(event);
  } else {
    QAccessible::updateAccessibility(&event);
  }
}

void BoardVoice::Announce(const QString& description) {
  description_ = description;
  ++announcements_;
  switch (BoardSpeechPath()) {
    case SpeechPath::LabelReread: {
      QAccessibleEvent described(&board_, QAccessible::DescriptionChanged);
      Send(described);
      QAccessibleValueChangeEvent spoken(&board_, announcements_);
      Send(spoken);
      break;
    }
    case SpeechPath::Announcement: {
      // Not before the window is active: at start-up the screen reader
      // reads the board, its description included, when the focus comes to
      // it, and an announcement as well would tell the new game twice.
      if (!board_.isActiveWindow()) break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
      QAccessibleAnnouncementEvent spoken(&board_, description);
      Send(spoken);
#endif
      break;
    }
    case SpeechPath::DescriptionChange: {
      QAccessibleEvent described(&board_, QAccessible::DescriptionChanged);
      Send(described);
      break;
    }
    case SpeechPath::UiaNotification: {
      // As an announcement: a screen reader reads the board when the focus
      // comes to it at start-up.
      if (!board_.isActiveWindow()) break;
      QAccessibleValueChangeEvent spoken(&board_, description);
      Send(spoken);
      break;
    }
  }
}

void BoardVoice::SelectPlace(int16_t col) {
  if (col == selectedPlace_) return;
  selectedPlace_ = col;
  if (!board_.isActiveWindow()) return;
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&board_);
  QAccessibleInterface* place = board != nullptr ? board->child(col - 1) : nullptr;
  if (place == nullptr) return;
  // AT-SPI makes it the selected state's change of the place, which Orca
  // leaves unspoken (the place has no focus); UI Automation an element's
  // selection.
  QAccessibleEvent selected(place, QAccessible::SelectionAdd);
  Send(selected);
}

QRect BoardVoice::PlaceOnScreen(int16_t col) const {
  if (col < 1 || col > rules::Cols) return {};
  // The disc's box in the picture's pixels, which are the screen's device
  // pixels from picMain's corner on.
  const rules::CellPos centre = view::HoleCentre(col, static_cast<int16_t>(rules::Rows + 1));
  const int32_t r = layout_.HoleRadius;
  const qreal ratio = board_.devicePixelRatioF();
  const QPointF corner = board_.mapToGlobal(QPointF(0, 0));
  return QRectF(corner + QPointF(centre.x - r, centre.y - r) / ratio,
                QSizeF(2 * r + 1, 2 * r + 1) / ratio)
      .toAlignedRect();
}

}  // namespace app
