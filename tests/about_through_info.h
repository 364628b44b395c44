// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// About opened as a player opens it: through the main window's Info command.

#include <gtest/gtest.h>

#include <QAction>
#include <functional>

#include "about/about_dialog.h"
#include "app/main_window.h"

// Triggers Info on `window`; `look` sees the dialog once it is shown, and
// the dialog is closed afterwards.
inline void OpenAboutThroughInfo(app::Main& window,
                                 const std::function<void(about::About&)>& look) {
  QAction* info = nullptr;
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->text() == "&Info") info = action;
  }
  ASSERT_NE(info, nullptr);
  about::SetAboutShownHook([&](about::About& dialog) {
    look(dialog);
    dialog.accept();
  });
  info->trigger();
  about::SetAboutShownHook(nullptr);
}
