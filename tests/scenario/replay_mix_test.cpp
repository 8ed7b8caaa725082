// The bundled data set's sound over a whole game: the replay the replay test plays, mixed by the
// kit's own mixer as the device would pull it, a 60th of a second at every refresh. The data set is
// mastered for the sum the game really makes (a track under several effects, up to three voices of
// each), so that sum never reaches full scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/replay/replay_file.h"
#include "tools/replay/replay_mix.h"

namespace {

const char* const kReplayPath = QUORVANE_SOURCE_DIR "/tests/fixtures/replay/whole_game.txt";

TEST(WholeGameMix, NeverReachesFullScale) {
  replay::ReplayFile file;
  std::string error;
  ASSERT_TRUE(replay::ReadReplay(kReplayPath, file, error)) << error;
  const std::filesystem::path data = std::filesystem::path(QUORVANE_GAME_DIR) / "dat";
  ASSERT_TRUE(std::filesystem::is_directory(data)) << "the bundled data set is missing";

  replay::ReplayMix mix;
  ASSERT_TRUE(replay::MixReplay(file, data, mix, error)) << error;
  // Figures of another run would prove nothing; the replay test tells why it went astray.
  ASSERT_EQ(mix.astrayAt, -1) << "the game left the recorded run";
  ASSERT_EQ(mix.framesPresented, file.frames);

  for (const replay::SceneMix& row : mix.scenes)
    EXPECT_EQ(row.levels.fullScale, 0) << row.name << ": " << row.levels.fullScale
                                       << " samples at full scale (build/mix_report shows every scene)";
  // And some headroom, so that a run a little different from this one does not clip either.
  EXPECT_LE(mix.whole.PeakDb(), -1.0) << "the whole game's peak";
}

}  // namespace
