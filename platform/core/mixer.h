// Our own mixer: voices that play stereo S16 at the device's rate, from a buffer of the whole sound
// or from a stream decoded as it plays, summed with a gain each.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/sound_buffer.h"
#include "platform/core/sound_stream.h"

namespace kitcore {

struct Voice {
  const SampleBuffer* samples = nullptr;  // stereo interleaved, owned by the sound
  StreamCursor* stream = nullptr;         // instead of samples: the voice's decoder, owned by the sound
  std::size_t position = 0;               // in frames
  bool playing = false;
  bool looping = false;
  bool mixed = false;              // has reached the output since it last started
  std::int32_t gain = kUnityGain;  // 16.16 fixed point
  std::size_t frames() const { return samples ? samples->size() / 2 : stream ? stream->frames() : 0; }
};

// Attenuation in hundredths of a decibel as a 16.16 gain; -10000 or lower is silence.
std::int32_t GainForAttenuation(int attenuation);

// Adds frames frames of the voice into acc (stereo) and moves it on: a looping voice wraps to its
// start within the same call, a voice that reaches its end stops and rewinds, and a voice whose
// stream breaks stops where it is. A stream's end is where its file really ends.
void MixVoice(Voice& voice, std::int32_t* acc, int frames);
// A voice that stops while it sounds would take the output to silence in one sample, a click.
// Instead it leaves over 5 ms (at the device's 44.1 kHz): its tail plays what the voice would have
// played next, falling straight to silence. The tail holds those frames itself, at the gain the
// voice had, so a volume set after the stop does not reach it, and nothing of the sound is read
// once its voice has stopped.
inline constexpr int kFadeFrames = 220;
struct FadeTail {
  std::array<std::int32_t, kFadeFrames * 2> frames{};
  int length = 0, played = 0;
};
// Adds the voice's next kFadeFrames frames, fading, to what is left of tail. The voice itself does
// not move (its stream decodes what it needs, as a mix would).
void FadeOut(const Voice& voice, FadeTail& tail);
void MixTail(FadeTail& tail, std::int32_t* acc, int frames);

// Clips the sums into the device's samples.
void ClipInto(const std::int32_t* acc, std::int16_t* out, int samples);

}  // namespace kitcore
