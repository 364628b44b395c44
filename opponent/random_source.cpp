// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "opponent/random_source.h"

#include <chrono>

namespace opponent {

ClockSeededRandom::ClockSeededRandom()
    : engine_(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

double ClockSeededRandom::Next() {
  // 53 random bits scaled into [0, 1): never 1, unlike some
  // std::generate_canonical implementations.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace opponent
