// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Key preview: a window's key-down and key-up run before the control that has
// the focus sees the key.

#include <QObject>
#include <cstdint>
#include <functional>

class QEvent;
class QWidget;

namespace app {

class KeyPreview : public QObject {
  Q_OBJECT

 public:
  // Called with the game's key code (key_codes.h) and shift state.
  using KeyHandler = std::function<void(int16_t keyCode, int16_t shift)>;

  // Watches every key of the application meant for `window` or any of its
  // children, from now until it is destroyed.
  KeyPreview(const QWidget& window, KeyHandler keyDown, KeyHandler keyUp);
  ~KeyPreview() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const QWidget& window_;
  KeyHandler keyDown_;
  KeyHandler keyUp_;
};

}  // namespace app
