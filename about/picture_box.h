// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// About's picture box, which shows the program's icon.

#include <QIcon>
#include <QLabel>

class QPaintEvent;

namespace about {

// It shows its icon as the image for its device pixels, and picks it anew
// when the window comes to a screen of another scale. It takes the size of
// its picture; without an icon it keeps its own.
class PictureBox : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;
  void SetIcon(const QIcon& icon);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PickPicture();

  QIcon icon_;
};

}  // namespace about
