// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/picture_box.h"

#include <QPixmap>
#include <QSize>

namespace about {
namespace {

// The size an icon is shown at: the standard large icon at 96 dots per inch.
constexpr QSize IconSize(32, 32);

}  // namespace

void PictureBox::SetIcon(const QIcon& icon) {
  icon_ = icon;
  PickPicture();
}

// On a scaled screen the icon's larger image is shown, not a small one blown up.
void PictureBox::PickPicture() {
  if (icon_.isNull()) return;
  const QPixmap picture = icon_.pixmap(IconSize, devicePixelRatioF());
  setPixmap(picture);
  resize(picture.deviceIndependentSize().toSize());
}

void PictureBox::paintEvent(QPaintEvent* event) {
  // Qt 6.4 tells a widget of no new ratio: it is looked at where it matters.
  if (!icon_.isNull() && pixmap().devicePixelRatio() != devicePixelRatioF()) PickPicture();
  QLabel::paintEvent(event);
}

}  // namespace about
