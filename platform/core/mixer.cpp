#include "platform/core/mixer.h"

#include <algorithm>
#include <cmath>

namespace kitcore {

std::int32_t GainForAttenuation(int attenuation) {
  if (attenuation <= -10000) return 0;
  return static_cast<std::int32_t>(std::lround(std::pow(10.0, attenuation / 2000.0) * kUnityGain));
}

void MixVoice(Voice& voice, std::int32_t* acc, int frames) {
  if (!voice.playing) return;
  voice.mixed = true;
  int done = 0;
  while (done < frames) {
    // Read at every turn: a stream is cut to its real length when its file turns out shorter.
    const std::size_t length = voice.frames();
    if (length == 0) {
      voice.playing = false;
      return;
    }
    if (voice.position >= length) {
      if (!voice.looping) {
        voice.playing = false;
        voice.position = 0;
        return;
      }
      voice.position = 0;
    }
    std::size_t run = std::min<std::size_t>(frames - done, length - voice.position);
    std::int32_t* to = acc + done * 2;
    if (voice.stream) {
      run = voice.stream->Mix(voice.position, run, voice.gain, to);
      // None at the track's real end: the next turn wraps or ends the voice. A broken track stops
      // where it is.
      if (run == 0 && (voice.stream->broken() || voice.position < voice.frames())) {
        voice.playing = false;
        return;
      }
    } else {
      AddFrames(voice.samples->data() + voice.position * 2, to, run, voice.gain);
    }
    voice.position += run;
    done += static_cast<int>(run);
  }
  if (voice.position >= voice.frames() && !voice.looping) {
    voice.playing = false;
    voice.position = 0;
  }
}

void FadeOut(const Voice& voice, FadeTail& tail) {
  std::array<std::int32_t, kFadeFrames * 2> next{};
  Voice copy = voice;
  MixVoice(copy, next.data(), kFadeFrames);
  // What is left of an earlier fade goes on under this one.
  const int left = tail.length - tail.played;
  std::copy_n(tail.frames.begin() + tail.played * 2, left * 2, tail.frames.begin());
  std::fill(tail.frames.begin() + left * 2, tail.frames.end(), 0);
  for (int i = 0; i < kFadeFrames; ++i) {
    // Straight down from the voice's level: no step larger than the sound's own by more than a
    // 220th of its level.
    const std::int64_t ramp = kFadeFrames - i;
    tail.frames[i * 2] += static_cast<std::int32_t>(next[i * 2] * ramp / kFadeFrames);
    tail.frames[i * 2 + 1] += static_cast<std::int32_t>(next[i * 2 + 1] * ramp / kFadeFrames);
  }
  tail.length = kFadeFrames;
  tail.played = 0;
}

void MixTail(FadeTail& tail, std::int32_t* acc, int frames) {
  const int n = std::min(frames, tail.length - tail.played);
  if (n <= 0) return;
  const std::int32_t* from = tail.frames.data() + tail.played * 2;
  for (int i = 0; i < n * 2; ++i) acc[i] += from[i];
  tail.played += n;
}

void ClipInto(const std::int32_t* acc, std::int16_t* out, int samples) {
  for (int i = 0; i < samples; ++i) out[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768, 32767));
}

}  // namespace kitcore
