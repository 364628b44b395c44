// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window when memory runs out, under a limit on the address space
// that Linux sets (setrlimit) and reports (/proc).
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "main_window_fixture.h"

using namespace rules;

namespace {

// Under a limit on the address space, a window whose picture cannot be had:
// the game goes on with the picture it has, tells why once on stderr, and
// paints the board afresh at the next size that fits, where the keys play.
// Run in a child process, which alone gets the limit.
class MemoryLimitTest : public MainWindowTest {
 protected:
  static constexpr const char* Told = "no memory for a picture of";

  // Lowers the process's address space to what it uses now and `room` more.
  static void LimitAddressSpace(std::size_t room) {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;  // the size of the address space in use
    const auto bytes = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + room;
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::abort();
  }

  void ResizeClient(QSize client) {
    window->resize(client + frame);
    QApplication::processEvents();
    ASSERT_EQ(window->ClientArea()->size(), client);
  }

  // The child's part. It reports to its parent by stderr and its exit code
  // alone, so the checks' failures are written there.
  void InTheChild() {
    testing::TestPartResultArray failures;
    {
      const testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      PlayPastTheMemory();
    }
    for (int i = 0; i < failures.size(); ++i) {
      const testing::TestPartResult& failure = failures.GetTestPartResult(i);
      std::fprintf(stderr, "%s:%d: %s\n", failure.file_name(), failure.line_number(),
                   failure.message());
    }
    std::_Exit(failures.size() == 0 ? 0 : 1);
  }

  void PlayPastTheMemory() {
    frame = window->size() - window->ClientArea()->size();
    random.Push(0.95);
    Drop(3);
    const QImage before = window->Surface().Image().copy();
    const float boardRight = window->Layout().BoardRight;
    LimitAddressSpace(std::size_t{1} << 30);  // a 32000 x 32000 picture takes 4 GB

    for (const QSize tooLarge : {QSize(32000, 32000), QSize(30000, 31000)}) {
      ResizeClient(tooLarge);
      EXPECT_EQ(window->Surface().Image(), before) << tooLarge.width();
      EXPECT_EQ(window->Layout().BoardRight, boardRight);
      EXPECT_EQ(window->picMain()->size(), QSize(614, 486));
      EXPECT_TRUE(GameActive);
    }
    ResizeClient(QSize(700, 500));
    EXPECT_EQ(window->picMain()->geometry(), QRect(0, 0, 700, 500));
    EXPECT_TRUE(window->Surface().Image() == FreshPicture(700, 500, 3));
    ExpectHolesMatchBoard();
    random.Push(0.95);
    Drop(4);
    EXPECT_EQ(Board(4, 1), HumanCode);
    int computerPieces = 0;
    for (int16_t c = 1; c <= Cols; ++c)
      for (int16_t r = 1; r <= Rows; ++r) computerPieces += Board(c, r) == ComputerCode;
    EXPECT_EQ(computerPieces, 2);  // the computer replied
    ExpectHolesMatchBoard();
    // The size before the large ones, too, is painted again in full.
    ResizeClient(QSize(614, 486));
    EXPECT_TRUE(window->Surface().Image() == FreshPicture(614, 486, 4));
  }

  QSize frame;
};

TEST_F(MemoryLimitTest, WindowTooLargeForThePictureKeepsTheGameGoing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than any limit leaves";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh child, not a fork of this one
  const auto toldOnce = testing::Truly([](const std::string& err) {
    std::size_t count = 0;
    for (auto at = err.find(Told); at != std::string::npos; at = err.find(Told, at + 1)) ++count;
    return count == 1 && err.find("32000 x 32000") != std::string::npos;
  });
  EXPECT_EXIT(InTheChild(), testing::ExitedWithCode(0), toldOnce);
}

}  // namespace
