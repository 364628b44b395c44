// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The floor the painting figures are measured against: one plain fill of an
// image of the same size, with the names both benchmarks give their sizes.

#include <benchmark/benchmark.h>

#include <QImage>
#include <string>

namespace bench {

struct Size {
  int w;
  int h;
};

// "what/WIDTHxHEIGHT", the name of a benchmark of one size.
inline std::string SizedName(const char* what, Size size) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
  // a literal added to a std::string.
  std::string name = what;
  name += '/';
  name += std::to_string(size.w);
  name += 'x';
  name += std::to_string(size.h);
  return name;
}

// One fill of the whole image per iteration, in alternating colours so that
// every fill writes every pixel.
inline void ImageFill(benchmark::State& state, Size size) {
  QImage image(size.w, size.h, QImage::Format_RGB32);
  bool green = true;
  for (auto _ : state) {
    image.fill(green ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    green = !green;
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
}

}  // namespace bench
