// What the log says when the kit's font cannot be had.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/text.h"
#include "tests/support/capped_child.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const kFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Draws text in a child whose address space cannot hold the font, prints the log to stderr and
// gives 0 when the draw failed as it should.
int DrawShortOfMemory() {
  testing_support::TempWorkingDir dir;
  OpenKitLog();
  const testing_support::ChildEnd end = testing_support::RunWithAddressSpaceCap(
      std::size_t{1} << 20, [] { return DrawPlainText(0, 0, "A", 0xFFFFFFFFu, 0) == -1 ? 0 : 1; });
  CloseKitLog();
  std::fputs(testing_support::ReadFileBytes("Log.txt").c_str(), stderr);
  return end.exited && end.code == 0 ? 0 : 1;
}

// Memory that runs out while the font opens is told as such, never as a font that is not there.
// The font is opened once a run, at the first text drawn, so this runs in a process of its own
// that draws nothing before.
TEST(FontLog, MemoryThatRunsOutIsNotAMissingFont) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the cap leaves";
#endif
  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << kFont << " is not installed";
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(DrawShortOfMemory()), testing::ExitedWithCode(0),
              "text: cannot open font /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf: out of memory\n"
              "(.|\n)*text: no IPAGothic font could be opened; text draws nothing");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
