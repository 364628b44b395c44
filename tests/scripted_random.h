// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A random source that hands out a fixed sequence of r values and counts
// how many were drawn. Drawing past the end fails the test and throws: a
// caller that keeps redrawing until it likes the column would otherwise loop
// forever on any value handed out in place of the missing ones.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "opponent/random_source.h"

class ScriptedRandom {
 public:
  explicit ScriptedRandom(std::vector<double> values = {}) : values_(std::move(values)) {}
  void Push(double r) { values_.push_back(r); }
  int Drawn() const { return drawn_; }
  opponent::UniformSource Source() {
    return [this]() -> double {
      if (drawn_ >= static_cast<int>(values_.size())) {
        std::string what = "random value drawn past the script (";
        what += std::to_string(drawn_);
        what += " given)";
        ADD_FAILURE() << what;
        throw std::logic_error(what);
      }
      return values_[static_cast<std::size_t>(drawn_++)];
    };
  }

 private:
  std::vector<double> values_;
  int drawn_ = 0;
};
