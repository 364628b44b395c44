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

// What a window is given to see its About window by (app::Seams): whoever
// looks gets the window once it shows, and it is closed afterwards unless
// the look closed it. A window made with the hook must not outlive its
// watch.
class AboutWatch {
 public:
  using Look = std::function<void(about::About&)>;

  about::AboutShownHook Hook() {
    return [this](about::About& dialog) {
      ++shown_;
      if (look_) look_(dialog);
      if (dialog.isVisible()) dialog.accept();
    };
  }
  // Looks at the next About windows with `look` until the next call.
  void LookWith(Look look) { look_ = std::move(look); }
  int Shown() const { return shown_; }

 private:
  Look look_;
  int shown_ = 0;
};

// A window whose About is seen by `watch`.
inline app::Seams SeamsWatchingAbout(AboutWatch& watch) {
  app::Seams seams;
  seams.aboutShown = watch.Hook();
  return seams;
}

// Triggers Info on `window`, made with `watch`'s hook; `look` sees the dialog
// once it is shown.
inline void OpenAboutThroughInfo(app::Main& window, AboutWatch& watch, AboutWatch::Look look) {
  QAction* info = nullptr;
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->text() == "&Info") info = action;
  }
  ASSERT_NE(info, nullptr);
  const int before = watch.Shown();
  watch.LookWith(std::move(look));
  info->trigger();
  watch.LookWith({});
  EXPECT_EQ(watch.Shown(), before + 1) << "About did not show";
}
