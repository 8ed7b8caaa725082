#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "tests/support/temp_dir.h"

using testing_support::ReadFileBytes;
using testing_support::TempWorkingDir;

namespace {

// What is written while the log is shut reaches it, in order and whole, when it opens, and only
// that once.
TEST(KitLog, LinesFromBeforeItOpensComeFirstInOrder) {
  TempWorkingDir dir;
  CloseKitLog();
  const std::string longPath(3000, 'p');  // longer than any line buffer a shortcut would use
  LogLine("save: first %d", 1);
  LogLine("save: %s", longPath.c_str());
  OpenKitLog();
  LogLine("kit: after %s", "opening");
  CloseKitLog();
  EXPECT_EQ(ReadFileBytes("Log.txt"), "save: first 1\nsave: " + longPath + "\nkit: after opening\n");
  LogLine("save: between two runs");
  OpenKitLog();
  LogLine("kit: second run");
  CloseKitLog();
  EXPECT_EQ(ReadFileBytes("Log.txt"), "save: between two runs\nkit: second run\n");
}

// Code that never opens the log (tools, tests) cannot make it hold memory without end: past a bound,
// lines are counted, and the log says how many it lost, once. A line that ends exactly at the bound
// is kept; one byte more is not.
TEST(KitLog, WhatIsKeptBeforeItOpensIsBoundedToTheByte) {
  TempWorkingDir dir;
  CloseKitLog();
  const std::string line(1023, 'x');  // 1024 bytes with its newline: 64 of them fill the 64 KiB
  for (int i = 0; i < 64; ++i) LogLine("%s", line.c_str());
  LogLine("%s", "");  // a newline alone
  LogLine("%s", line.c_str());
  OpenKitLog();
  CloseKitLog();
  const std::string log = ReadFileBytes("Log.txt");
  const std::size_t bound = 64 * 1024;
  ASSERT_GE(log.size(), bound);
  EXPECT_EQ(std::count(log.begin(), log.begin() + bound, '\n'), 64);
  EXPECT_EQ(log.find_first_not_of("x\n"), bound);
  EXPECT_EQ(log.substr(bound), "log: 2 earlier lines did not fit in what is kept before the log opens\n");
  // Told once: the next opening starts from what was written since.
  LogLine("save: next run");
  OpenKitLog();
  CloseKitLog();
  EXPECT_EQ(ReadFileBytes("Log.txt"), "save: next run\n");
}

}  // namespace
