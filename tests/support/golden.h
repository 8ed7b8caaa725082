// Golden pictures: a 320x240 picture compared, pixel for pixel, with tests/golden/<name>.png.
//
//   EXPECT_TRUE(testing_support::MatchesGolden("menu_like", headless::Picture()));
//
// On a mismatch or a missing file the actual picture is written to
// <build dir>/golden-actual/<name>.png and the check fails. Run the test with
// QUORVANE_UPDATE_GOLDEN=1 to rewrite the expected file on purpose (look at it before committing).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace testing_support {

::testing::AssertionResult MatchesGolden(const std::string& name, const std::uint32_t* picture);

}  // namespace testing_support
