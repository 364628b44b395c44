// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/board_voice.h"

#include <QLibraryInfo>
#include <utility>

#include "app/pic_main.h"

namespace app {

SpeechPath SpeechPathFor(const QVersionNumber& runningQt, bool builtWithAnnouncements) {
  if (runningQt < QVersionNumber(6, 8)) return SpeechPath::LabelReread;
  return builtWithAnnouncements ? SpeechPath::Announcement : SpeechPath::DescriptionChange;
}

SpeechPath BoardSpeechPath() {
  static const SpeechPath path =
      SpeechPathFor(QLibraryInfo::version(), QT_VERSION >= QT_VERSION_CHECK(6, 8, 0));
  return path;
}

BoardVoice::BoardVoice(PicMain& board, AccessibilityEventSender send)
    : QObject(&board), board_(board), send_(std::move(send)) {}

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
  }
}

}  // namespace app
