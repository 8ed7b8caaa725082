// The MP3 decoder on arbitrary bytes: it refuses or decodes, and never reads outside the input.
#include <cstddef>
#include <cstdint>

#include "platform/core/sound_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kitcore::DecodedSound sound;
  std::string reason;
  // The quick check a load makes, then the whole decode that follows it.
  kitcore::DecodeMp3(data, size, sound, reason, 11025);
  if (kitcore::DecodeMp3(data, size, sound, reason) &&
      kitcore::ConvertedFrames(sound.frames(), sound.rate, 44100) < (1u << 22))
    kitcore::ConvertForMixer(sound, 44100);
  return 0;
}
