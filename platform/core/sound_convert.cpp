#include <algorithm>

#include "platform/core/sound_decode.h"

namespace kitcore {

std::size_t ConvertedFrames(std::size_t frames, int fromRate, int toRate) {
  const unsigned long long scaled = static_cast<unsigned long long>(frames) * toRate;
  return static_cast<std::size_t>((scaled + fromRate / 2) / fromRate);
}

// Linear interpolation with the source position kept as an exact fraction (i * from / to), so
// long sounds never drift and the output length is known in advance.
std::vector<std::int16_t> ConvertForMixer(const DecodedSound& sound, int mixerRate) {
  const std::size_t inFrames = sound.frames();
  const int ch = sound.channels;
  const std::int16_t* in = sound.samples.data();
  auto sample = [&](std::size_t frame, int c) {
    return static_cast<int>(in[std::min(frame, inFrames - 1) * ch + (ch == 2 ? c : 0)]);
  };
  std::vector<std::int16_t> out;
  if (inFrames == 0 || (ch != 1 && ch != 2) || sound.rate <= 0) return out;
  const std::size_t outFrames = ConvertedFrames(inFrames, sound.rate, mixerRate);
  out.resize(outFrames * 2);
  if (sound.rate == mixerRate) {
    for (std::size_t i = 0; i < outFrames; ++i)
      for (int c = 0; c < 2; ++c) out[i * 2 + c] = static_cast<std::int16_t>(sample(i, c));
    return out;
  }
  for (std::size_t i = 0; i < outFrames; ++i) {
    const unsigned long long pos = static_cast<unsigned long long>(i) * sound.rate;
    const std::size_t index = static_cast<std::size_t>(pos / mixerRate);
    const long long frac = static_cast<long long>(pos % mixerRate);
    for (int c = 0; c < 2; ++c) {
      const long long a = sample(index, c), b = sample(index + 1, c);
      out[i * 2 + c] = static_cast<std::int16_t>(a + (b - a) * frac / mixerRate);
    }
  }
  return out;
}

}  // namespace kitcore
