// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The About window: the program's icon, name, version and copyright notice on
// a painted gradient, with a label "OK" that closes it.

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <functional>

#include "about/gradient.h"
#include "about/ok_button_label.h"
#include "about/picture_box.h"
#include "view/surface.h"

namespace about {

class About : public QDialog, public GradientTarget {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 403;
  static constexpr int ClientHeight = 244;
  // Dark blue, where the gradient does not reach.
  static constexpr view::Colour BackgroundColour = 0x7D3131;

  // The window as designed: placeholder captions, no border on "OK", a
  // background not yet painted. Children carry their names as objectName.
  About();

  // Whether "OK" shows its single-line border, the highlight of the button.
  bool BorderShown() const { return borderShown_; }
  // The persistent image the window repaints itself from.
  const view::Surface& Background() const { return surface_; }

  QLabel* ProgIcon() const { return progIcon_; }
  // The picture of ProgIcon.
  void SetPicture(const QIcon& icon) { progIcon_->SetIcon(icon); }
  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  QLabel* Label3() const { return label3_; }
  QLabel* QuitLabel() const { return lblQuit_; }

  // GradientTarget: the client area in twips until the painter switches it.
  ScaleUnit ScaleMode() const override { return scaleMode_; }
  void SetScaleMode(ScaleUnit unit) override { scaleMode_ = unit; }
  float ScaleWidth() const override;
  float ScaleHeight() const override;
  view::Surface& DrawingSurface() override { return surface_; }
  void Refresh() override { update(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowBorder();
  void RemoveBorder();
  // Key handling for the whole window, whichever child has the focus.
  void KeyDown(bool enter);
  void KeyUp(bool enter);

  view::Surface surface_{ClientWidth, ClientHeight, BackgroundColour};
  ScaleUnit scaleMode_ = ScaleUnit::Twips;
  bool borderShown_ = false;
  bool quitPressed_ = false;
  bool enterDown_ = false;
  PictureBox* progIcon_;
  QLabel* label2_;
  QLabel* label3_;
  QLabel* label1_;
  QLabel* lblQuit_;
};

// Called with the window once its modal loop runs; whoever gives one (a
// test) looks at the window and must close it.
using AboutShownHook = std::function<void(About&)>;

// Fills in the texts and the icon, paints the gradient background and shows
// the window modally, without an owner; returns once it has been closed.
void ShowAbout(const QString& ProjectName, const QString& intVersion, const QIcon& picIcon,
               const AboutShownHook& shown = {});

}  // namespace about
