// Shared set-up for the scenarios of the pause menu, the end screens, the options menu and the key
// configuration: scripted keys and joypad words, a fresh save record and working directory, and
// music tracks that can be watched in the headless sound log.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/audio_device.h"
#include "platform/frame.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/sound.h"
#include "shell/save.h"
#include "state/asset_tables.h"
#include "state/input.h"
#include "state/run_values.h"
#include "tests/scenario/menu_script.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_dir.h"

namespace screens_test {

// One entry per presented frame: keyboard keys and the joypad word held in that frame.
class Frames {
 public:
  Frames& Hold(std::initializer_list<int> keys, std::uint32_t pad = 0) {
    headless::FrameInput in;
    for (int k : keys) in.keys[k] = 1;
    in.pad = pad;
    frames_.push_back(in);
    return *this;
  }
  Frames& Tap(int key) { return Hold({key}).Idle(); }
  Frames& TapTimes(int key, int times) {
    for (int i = 0; i < times; ++i) Tap(key);
    return *this;
  }
  Frames& Pad(std::uint32_t pad, int count = 1) {
    for (int i = 0; i < count; ++i) Hold({}, pad);
    return *this;
  }
  Frames& Idle(int count = 1) { return Pad(0, count); }
  int Size() const { return static_cast<int>(frames_.size()); }

  // The window closes once every frame has been presented; a loop that stops presenting is cut
  // off after far more keyboard reads than the script has frames.
  headless::Script Script() const {
    headless::Script s;
    s.frames = Size();
    s.localTime = localTime;
    auto frames = std::make_shared<std::vector<headless::FrameInput>>(frames_);
    s.input = [frames](int frame) {
      return frame < static_cast<int>(frames->size()) ? (*frames)[frame] : headless::FrameInput{};
    };
    return s;
  }

  DateTimeRecord localTime{2026, 1, 1, 12, 0, 0};

 private:
  std::vector<headless::FrameInput> frames_;
};

inline bool SameDate(const DateTimeRecord& a, const DateTimeRecord& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

// A fresh working directory, the run globals at program start, the default save record and pad
// masks, and every picture handle empty so screens draw nothing but their boxes and texts.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_script::ResetToTitle();
    saveRecord = DefaultSaveRecord();
    padMaskAttack = kDefaultPadMaskAttack;
    padMaskJump = kDefaultPadMaskJump;
    padMaskProjectile = kDefaultPadMaskProjectile;
    padMaskSpecial = kDefaultPadMaskSpecial;
    padMaskPause = kDefaultPadMaskPause;
    stagePhase = 0;
    for (ImageRecord& image : systemImages) image = {-1, 0, 0};
    for (int& track : musicTracks) track = -1;
  }
  void TearDown() override {
    if (kitStarted_) EndKit();
    for (int& track : musicTracks) track = -1;
  }

  void Run(const Frames& frames, void (*screen)()) {
    headless::Install(frames.Script());
    screen();
  }

  // Starts the headless kit and loads a short loop as music tracks 6 and 7, so plays and stops of
  // the two show in the sound log.
  void LoadMusic() {
    headless::Install(Frames().Script());
    ASSERT_EQ(StartKit(), 0);
    kitStarted_ = true;
    for (int track : {6, 7}) {
      const std::string name = "track" + std::to_string(track) + ".wav";
      testing_support::WriteFileBytes(
          name, testing_support::MakePcmWav(testing_support::ConstantSamples(4410, 1, 100), 1, 44100));
      musicTracks[track] = LoadSound(name.c_str(), 1, -1);
      ASSERT_GT(musicTracks[track], 0);
    }
    headless::ClearSoundLog();
  }

  // The music plays and stops since LoadMusic, as "play 6" or "stop 7" (loops marked "loop").
  static std::vector<std::string> MusicEvents() {
    std::vector<std::string> events;
    for (const auto& e : headless::SoundLog()) {
      int track = -1;
      for (int t : {6, 7})
        if (musicTracks[t] == e.sound) track = t;
      if (track < 0) continue;
      if (e.event == audiodevice::Event::Play)
        events.push_back((e.value == 3 ? "loop " : "play ") + std::to_string(track));
      else if (e.event == audiodevice::Event::Stop)
        events.push_back("stop " + std::to_string(track));
    }
    return events;
  }

  testing_support::TempWorkingDir dir;

 private:
  bool kitStarted_ = false;
};

}  // namespace screens_test
