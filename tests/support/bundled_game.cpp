/*
 * Runs the bundled data set behind the headless kit from a temporary working directory, and resets
 * the per-scene state so each scenario starts like a fresh program. When the data folder is absent
 * or the kit fails to start, the constructor returns early and Loaded stays false.
 */
#include "tests/support/bundled_game.h"

#include <filesystem>

#include "platform/core/images.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "rendering/enemy_shot_sprites.h"
#include "rendering/particles.h"
#include "rendering/stage_background.h"
#include "shell/assets.h"
#include "simulation/sound_events.h"
#include "tests/support/world_harness.h"

namespace testing_support {

namespace fs = std::filesystem;

BundledGame::BundledGame() {
  const fs::path data = fs::path(QUORVANE_GAME_DIR) / "dat";
  // Without the data folder the kit is never started, so a test can check Loaded and skip.
  if (!fs::is_directory(data)) return;
  fs::create_directory_symlink(data, dir_.path() / "dat");
  headless::Script script;
  script.frames = 1 << 30;
  headless::Install(script);
  if (StartKit() != 0) return;
  LoadGameAssets();
  loaded_ = true;
}

BundledGame::~BundledGame() { EndKit(); }

void ResetForScene() {
  ResetWorld(1);
  ResetAmbientParticles();
  ResetEnemyShotSprites();
  scrollCounter = 0;  // the game never resets it; a test must, or earlier tests move its layers
  SetSoundEffectObserver(nullptr);
  kitcore::ResetDrawState();
  headless::ClearSoundLog();
}

}  // namespace testing_support
