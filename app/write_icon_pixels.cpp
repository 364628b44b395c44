// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the C++ source that defines ProgramIconImages (program_icon.h): the
// program icon painted at each of ProgramIconSizes, as 0xffRRGGBB values.
// Run at build time. Painting into a QImage needs no application object, so
// the build needs no platform plugin.
#include <QImage>
#include <cstdio>

#include "app/icon_painting.h"
#include "app/program_icon.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output .cpp>\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Written by kz_write_icon_pixels from app/icon_painting.cpp at build time.\n"
               "#include \"app/program_icon.h\"\n\nnamespace app {\nnamespace {\n");
  for (int size : app::ProgramIconSizes) {
    const QImage image = app::RenderProgramIcon(size);
    std::fprintf(out, "const std::uint32_t Pixels%d[] = {", size);
    for (int y = 0; y < size; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < size; ++x) {
        std::fprintf(out, "%s0x%08xu,", x % 8 == 0 ? "\n    " : " ", unsigned{row[x]});
      }
    }
    std::fprintf(out, "\n};\n");
  }
  std::fprintf(out,
               "}  // namespace\n\nconst std::array<IconPixels, ProgramIconSizes.size()> "
               "ProgramIconImages{{");
  for (int size : app::ProgramIconSizes) std::fprintf(out, "\n    {%d, Pixels%d},", size, size);
  std::fprintf(out, "\n}};\n\n}  // namespace app\n");
  if (std::ferror(out) != 0 || std::fclose(out) != 0) {
    std::fprintf(stderr, "write_icon_pixels: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
