// The WAV reader on arbitrary bytes: it refuses or decodes, and never reads outside the input.
#include <cstddef>
#include <cstdint>

#include "platform/core/sound_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kitcore::DecodedSound sound;
  std::string reason;
  if (kitcore::DecodeWav(data, size, sound, reason) &&
      kitcore::ConvertedFrames(sound.frames(), sound.rate, 44100) < (1u << 22))
    kitcore::ConvertForMixer(sound, 44100);
  return 0;
}
