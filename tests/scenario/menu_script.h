// Scripted key presses for the menu scenarios: one entry per presented frame.
#pragma once
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/headless/headless.h"
#include "state/input.h"
#include "state/run_values.h"

namespace menu_script {

// The run globals and every input flag as at program start, the scene on the title.
inline void ResetToTitle() {
  ResetRunGlobals();
  input = {};
  std::memset(keyStates, 0, sizeof keyStates);
  SetScene(SceneId::Title);
}

class Keys {
 public:
  // One frame with these keys held, then one frame with nothing held.
  Keys& Tap(std::initializer_list<int> keys) {
    Hold(keys);
    return Idle();
  }
  Keys& Tap(int key) { return Tap({key}); }
  Keys& TapTimes(int key, int times) {
    for (int i = 0; i < times; ++i) Tap(key);
    return *this;
  }
  // One frame with these keys held.
  Keys& Hold(std::initializer_list<int> keys) {
    headless::FrameInput in;
    for (int k : keys) in.keys[k] = 1;
    frames_.push_back(in);
    return *this;
  }
  Keys& Idle(int count = 1) {
    for (int i = 0; i < count; ++i) frames_.push_back({});
    return *this;
  }
  int Size() const { return static_cast<int>(frames_.size()); }

  // The window closes once every scripted frame has been presented, or after far more reads
  // than the script could need, so a loop that stops presenting fails its test instead of hanging.
  headless::Script Script() const {
    headless::Script s;
    s.frames = Size();
    auto frames = std::make_shared<std::vector<headless::FrameInput>>(frames_);
    auto reads = std::make_shared<int>(0);
    s.input = [frames, reads](int frame) {
      if (++*reads > 1000) headless::CloseWindow();
      return frame < static_cast<int>(frames->size()) ? (*frames)[frame] : headless::FrameInput{};
    };
    return s;
  }

 private:
  std::vector<headless::FrameInput> frames_;
};

}  // namespace menu_script
