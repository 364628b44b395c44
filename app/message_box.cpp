// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/message_box.h"

#include <QGridLayout>
#include <QSpacerItem>

namespace app {

void ShowMessage(QWidget* parent, const std::string& text, const std::string& title,
                 MessageIcon icon, const MessageBoxRunner& run) {
  QMessageBox box(icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
                  QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                  parent);
  box.setTextFormat(Qt::PlainText);
  // The style lets the mouse select the text, which makes its label take
  // focus on a click; screen readers then count it as a control and leave it
  // out of what they read of the box (Orca 48 and later say only the title
  // and OK). The game is played with the keyboard: the text is plain reading.
  box.setTextInteractionFlags(Qt::NoTextInteraction);
  // A title bar shows the title whole only on a box this wide; QMessageBox
  // fixes its own size from its layout, so the width goes in as a spacer.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(
        new QSpacerItem(MessageBoxMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
  }
  if (run) {
    run(box);
  } else {
    box.exec();
  }
}

}  // namespace app
