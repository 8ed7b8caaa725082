#include <algorithm>

#include "platform/core/sound_decode.h"

namespace kitcore {

std::size_t ConvertedFrames(std::size_t frames, int fromRate, int toRate) {
  const unsigned long long scaled = static_cast<unsigned long long>(frames) * toRate;
  return static_cast<std::size_t>((scaled + fromRate / 2) / fromRate);
}

namespace {
// Linear interpolation with the source position kept as an exact fraction (index + frac / to,
// stepping by from / to), so long sounds never drift and the output length is known in advance.
template <int kChannels>
void Interpolate(const std::int16_t* in, std::size_t inFrames, int from, int to, std::int16_t* out,
                 std::size_t outFrames) {
  std::size_t index = 0;
  long long frac = 0;
  const std::size_t whole = static_cast<std::size_t>(from / to);
  const long long step = from % to;
  for (std::size_t i = 0; i < outFrames; ++i) {
    const std::size_t next = std::min(index + 1, inFrames - 1);
    for (int c = 0; c < 2; ++c) {
      const int ch = kChannels == 2 ? c : 0;
      const long long a = in[index * kChannels + ch], b = in[next * kChannels + ch];
      out[i * 2 + c] = static_cast<std::int16_t>(a + (b - a) * frac / to);
    }
    index += whole;
    frac += step;
    if (frac >= to) frac -= to, ++index;
    index = std::min(index, inFrames - 1);
  }
}
}  // namespace

SampleBuffer ConvertForMixer(const DecodedSound& sound, int mixerRate) {
  SampleBuffer out;
  const std::size_t inFrames = sound.frames();
  if (inFrames == 0 || (sound.channels != 1 && sound.channels != 2) || sound.rate <= 0) return out;
  const std::size_t outFrames = ConvertedFrames(inFrames, sound.rate, mixerRate);
  out.resize(outFrames * 2);
  if (sound.channels == 1)
    Interpolate<1>(sound.samples.data(), inFrames, sound.rate, mixerRate, out.data(), outFrames);
  else
    Interpolate<2>(sound.samples.data(), inFrames, sound.rate, mixerRate, out.data(), outFrames);
  return out;
}

}  // namespace kitcore
