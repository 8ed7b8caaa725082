// The bundled data set loaded behind the headless kit, for scenarios that play real stages.
//
// The working directory is a fresh temporary one whose dat/ links to the generated data folder,
// so the save file and the log never land in the build's game folder.
#pragma once
#include <memory>

#include "tests/support/temp_dir.h"

namespace testing_support {

class BundledGame {
 public:
  // Starts the kit and loads every asset; false (with a message) when the data set is missing.
  BundledGame();
  ~BundledGame();
  BundledGame(const BundledGame&) = delete;
  BundledGame& operator=(const BundledGame&) = delete;
  bool Loaded() const { return loaded_; }

 private:
  TempWorkingDir dir_;
  bool loaded_ = false;
};

// Puts the run globals, the input, the world's tables and the draw state back to how a fresh
// program has them (the loaded assets stay).
void ResetForScene();

}  // namespace testing_support
