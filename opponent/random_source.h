// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The uniform random source of the computer's draw: a function that returns
// r with 0 <= r < 1. Tests hand ChooseColumn a scripted sequence; the game
// uses a generator seeded once from the clock.

#include <cstdint>
#include <functional>
#include <random>

namespace opponent {

using UniformSource = std::function<double()>;

class ClockSeededRandom {
 public:
  // Seeds from the system clock.
  ClockSeededRandom();
  explicit ClockSeededRandom(uint64_t seed) : engine_(seed) {}
  // The next value, strictly in [0, 1).
  double Next();
  UniformSource AsSource() {
    return [this] { return Next(); };
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace opponent
