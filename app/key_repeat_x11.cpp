// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/key_repeat.h"

#include <QGuiApplication>

// The XKB header is C and names a field "explicit".
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

namespace app {

void UseDetectableAutoRepeat() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  // Qt has already taken the XKB extension into use on its connection; one
  // request on that connection sets the flag, with no further set-up.
  constexpr uint32_t Flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  const xcb_xkb_per_client_flags_cookie_t cookie =
      xcb_xkb_per_client_flags(x11->connection(), XCB_XKB_ID_USE_CORE_KBD, Flag, Flag, 0, 0, 0);
  // The reply is not needed: without the flag the game still runs, as before.
  xcb_discard_reply(x11->connection(), cookie.sequence);
}

}  // namespace app
