// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Key preview: a window's key-down and key-up run before the control that has
// the focus sees the key.

#include <QObject>
#include <cstdint>

class QEvent;
class QWidget;

namespace app {

class KeyPreview : public QObject {
  Q_OBJECT

 public:
  // Watches every key of the application meant for `window` or any of its
  // children, from now until it is destroyed.
  explicit KeyPreview(const QWidget& window);
  ~KeyPreview() override;

 signals:
  // The game's key code (key_codes.h) and shift state of a key that went
  // down (once per repeat) or came up (once, when it is let go).
  void keyDown(int16_t keyCode, int16_t shift);
  void keyUp(int16_t keyCode, int16_t shift);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const QWidget& window_;
};

}  // namespace app
