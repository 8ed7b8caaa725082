#include <algorithm>

#include "platform/core/sound_decode.h"

namespace kitcore {

std::size_t ConvertedFrames(std::size_t frames, int fromRate, int toRate) {
  const unsigned long long scaled = static_cast<unsigned long long>(frames) * toRate;
  return static_cast<std::size_t>((scaled + fromRate / 2) / fromRate);
}

std::size_t SourceFrameFor(std::size_t outFrame, int fromRate, int toRate) {
  return static_cast<std::size_t>(static_cast<unsigned long long>(outFrame) * fromRate / toRate);
}

namespace {
// Linear interpolation with the source position kept as an exact fraction (index + frac / to,
// stepping by from / to), so long sounds never drift and the output length is known in advance.
// Any span of the output comes out the same as it would within the whole, so a sound converted
// a block at a time matches one converted at once.
template <int kChannels>
void Interpolate(const std::int16_t* in, std::size_t inFirst, std::size_t inTotal, int from, int to,
                 std::size_t outFirst, std::int16_t* out, std::size_t outFrames) {
  const unsigned long long start = static_cast<unsigned long long>(outFirst) * from;
  std::size_t index = static_cast<std::size_t>(start / to);
  long long frac = static_cast<long long>(start % to);
  const std::size_t last = inTotal - 1;
  const std::size_t whole = static_cast<std::size_t>(from / to);
  const long long step = from % to;
  for (std::size_t i = 0; i < outFrames; ++i) {
    const std::size_t at = std::min(index, last) - inFirst, next = std::min(index + 1, last) - inFirst;
    for (int c = 0; c < 2; ++c) {
      const int ch = kChannels == 2 ? c : 0;
      const long long a = in[at * kChannels + ch], b = in[next * kChannels + ch];
      out[i * 2 + c] = static_cast<std::int16_t>(a + (b - a) * frac / to);
    }
    index += whole;
    frac += step;
    if (frac >= to) frac -= to, ++index;
  }
}
}  // namespace

void ConvertSpan(const std::int16_t* in, std::size_t inFirst, std::size_t inTotal, int channels, int fromRate,
                 int toRate, std::size_t outFirst, std::size_t count, std::int16_t* out) {
  if (channels == 1)
    Interpolate<1>(in, inFirst, inTotal, fromRate, toRate, outFirst, out, count);
  else
    Interpolate<2>(in, inFirst, inTotal, fromRate, toRate, outFirst, out, count);
}

SampleBuffer ConvertForMixer(const DecodedSound& sound, int mixerRate) {
  SampleBuffer out;
  const std::size_t inFrames = sound.frames();
  if (inFrames == 0 || (sound.channels != 1 && sound.channels != 2) || sound.rate <= 0) return out;
  const std::size_t outFrames = ConvertedFrames(inFrames, sound.rate, mixerRate);
  out.resize(outFrames * 2);
  ConvertSpan(sound.samples.data(), 0, inFrames, sound.channels, sound.rate, mixerRate, 0, outFrames, out.data());
  return out;
}

}  // namespace kitcore
