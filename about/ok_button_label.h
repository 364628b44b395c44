// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// About's label "OK", which closes the window.

#include <QLabel>

class QPaintEvent;

namespace about {

// Its own class so that a screen reader is offered it as the button it is (a
// push button "OK" whose press closes the window like a click).
class OkButtonLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 protected:
  // Paints the caption as a label without the focus does.
  void paintEvent(QPaintEvent* event) override;
};

// Makes OkButtonLabel offer itself as that button; once per run.
void InstallOkButtonAccessibility();

}  // namespace about
