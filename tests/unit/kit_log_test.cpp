#include <gtest/gtest.h>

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
// lines are counted, and the log says how many it lost.
TEST(KitLog, WhatIsKeptBeforeItOpensIsBounded) {
  TempWorkingDir dir;
  CloseKitLog();
  const std::string line(999, 'x');  // 1000 bytes with its newline
  for (int i = 0; i < 100; ++i) LogLine("%s", line.c_str());
  OpenKitLog();
  CloseKitLog();
  const std::string log = ReadFileBytes("Log.txt");
  const std::size_t kept = log.find("log: ");
  ASSERT_NE(kept, std::string::npos) << "no line says what was lost";
  EXPECT_EQ(kept % 1000, 0u);
  EXPECT_LE(kept, 64u * 1024);
  EXPECT_GE(kept, 60u * 1000);
  EXPECT_EQ(log.substr(kept), "log: " + std::to_string(100 - kept / 1000) +
                                  " earlier lines did not fit in what is kept before the log opens\n");
}

}  // namespace
