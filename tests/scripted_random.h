#pragma once
// A random source that hands out a fixed sequence of r values and counts
// how many were drawn; drawing past the end fails the test.
#include <gtest/gtest.h>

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
        ADD_FAILURE() << "random value drawn past the script (" << drawn_ << " given)";
        return 0.5;
      }
      return values_[static_cast<std::size_t>(drawn_++)];
    };
  }

 private:
  std::vector<double> values_;
  int drawn_ = 0;
};
