// The WAV reader on arbitrary bytes: it refuses or decodes, never reads outside the input, and
// never makes a sound that outgrows its file once converted for the mixer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/sound_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kitcore::DecodedSound sound;
  std::string reason;
  if (kitcore::DecodeWav(data, size, sound, reason) &&
      kitcore::ConvertForMixer(sound, 44100).size() * sizeof(std::int16_t) > kitcore::kMaxSoundGrowth * size)
    std::abort();
  return 0;
}
