// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Which platforms need a new native window for a new scale, by the platform
// plugin's name and the Qt version the program runs on.
#include <gtest/gtest.h>

#include <QString>
#include <QVersionNumber>

#include "app/native_window_scale.h"

namespace {

TEST(NativeWindowKeepsItsScale, OnlyWaylandBeforeQt66) {
  const struct {
    const char* platform;
    const char* qt;
    bool keeps;
  } cases[] = {
      {"wayland", "6.4.2", true},       {"wayland", "6.5.3", true},
      {"wayland", "6.5", true},         {"wayland-egl", "6.4.2", true},
      {"wayland", "6.6.0", false},      {"wayland", "6.6", false},
      {"wayland", "6.8.2", false},      {"wayland", "7.0.0", false},
      {"wayland-egl", "6.11.0", false}, {"xcb", "6.4.2", false},
      {"offscreen", "6.4.2", false},    {"eglfs", "6.2.4", false},
      {"minimal", "6.4.2", false},      {"", "6.4.2", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::NativeWindowKeepsItsScale(QString::fromLatin1(c.platform),
                                             QVersionNumber::fromString(QLatin1String(c.qt))),
              c.keeps)
        << c.platform << " " << c.qt;
  }
}

}  // namespace
