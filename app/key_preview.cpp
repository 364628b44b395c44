// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/key_preview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

#include "app/key_codes.h"

namespace app {

KeyPreview::KeyPreview(const QWidget& window) : window_(window) {
  // Keys go to the focused control: only the application sees them first.
  QCoreApplication::instance()->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != &window_) return false;
  // The menu bar, entered with Alt, moves between its menus with the arrows.
  if (qobject_cast<QMenuBar*>(widget) != nullptr) return false;

  auto* key = static_cast<QKeyEvent*>(event);
  const int16_t code = KeyCodeOf(key->key());
  if (code == 0) return false;  // not ours: menus, shortcuts and the rest go on as usual
  const int16_t shift = ShiftStateOf(static_cast<int>(key->modifiers()));
  if (event->type() == QEvent::KeyPress) {
    emit keyDown(code, shift);  // a held key moves once per repeat
  } else if (!key->isAutoRepeat()) {
    emit keyUp(code, shift);  // a held key drops once, when it is let go
  }
  return true;
}

}  // namespace app
