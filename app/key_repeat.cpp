#include "app/key_repeat.h"

#include <QGuiApplication>

// Xlib after Qt: its macros (Bool, Status) would break Qt's headers.
#include <X11/XKBlib.h>

namespace app {

void UseDetectableAutoRepeat() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(x11->display(), True, &supported);
}

}  // namespace app
