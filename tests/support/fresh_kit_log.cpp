// Every test of the program starts with the kit's log shut and nothing kept for it, as a run of the
// game does: lines an earlier test logged while the log was shut would otherwise reach the first
// Log.txt a later test opens, so that a test passed alone and failed in a whole run.
#include <gtest/gtest.h>

#include "platform/log.h"

namespace {

class FreshKitLog : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { CloseKitLog(); }
};

const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshKitLog);
  return true;
}();

}  // namespace
