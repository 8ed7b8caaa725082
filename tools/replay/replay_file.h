// The replay of a whole game: the keys held on each frame, run-length encoded as readable text,
// with the scene reached and digests of the game state at chosen frames to check a replay against.
// Written by replay_search, read by it to go on and by the replay test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace replay {

// One bit per key the game reads, in the order of kKeyLetters.
using Keys = std::uint16_t;
// Left, right, up, down, Z (attack), X (jump), C (knife), A (time stop), Escape (pause).
inline constexpr char kKeyLetters[] = "LRUDZXCAE";
inline constexpr Keys kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kAttack = 16, kJump = 32, kKnife = 64, kTimeStop = 128,
                      kPause = 256;

headless::FrameInput ToFrameInput(Keys keys);
// "RX" for right and jump, "-" for none.
std::string KeysText(Keys keys);

struct SceneMark {
  int frame;  // frames presented
  int scene;  // the scene at that present
};

struct PartDigest {
  std::string part;
  std::uint32_t hash;
};

struct DigestMark {
  int frame;
  std::vector<PartDigest> parts;
};

struct ReplayFile {
  std::uint64_t seed = 1;
  // The window closes once this many frames have been presented.
  int frames = 0;
  // Indexed by the number of frames presented before the read, as the headless backend asks.
  std::vector<Keys> keys;
  // Every present at which the scene differs from the previous present's.
  std::vector<SceneMark> scenes;
  std::vector<DigestMark> digests;
  // The lives the clear entry of the score table records; -1 while the run has not got there.
  int clearLives = -1;
  // The time the boss rush's entry of its table records; -1 while the run has not got there.
  int rushFrames = -1;
};

// The digest of the game state now, one 32-bit hash per part.
std::vector<PartDigest> DigestNow();
// A headless script that plays the replay's keys with its seed until its last frame. It reads the
// file, which must outlive the run.
headless::Script ScriptFor(const ReplayFile& replay);
// Every value a frame carries to the next back to zero, as a fresh program has them: a process
// that ran other games before a replay (a test) leaves particles and records behind.
void ClearCarriedState();
// Whether a digest is taken at this frame: every hundredth, and wherever the scene changes.
bool DigestFrame(int frame, bool sceneChanged);

bool ReadReplay(const std::string& path, ReplayFile& out, std::string& error);
bool WriteReplay(const std::string& path, const ReplayFile& replay);

}  // namespace replay
