// The WAV reader on arbitrary bytes: it refuses or decodes, never reads outside the input, and
// never makes a sound that outgrows its file or what it was allowed once converted for the mixer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/sound_decode.h"

// As the kit loads them, within a budget.
constexpr std::size_t kBudget = std::size_t{32} << 20;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kitcore::DecodedSound sound;
  std::string reason;
  if (!kitcore::DecodeWav(data, size, sound, reason, kBudget)) return 0;
  const std::size_t bytes = kitcore::ConvertForMixer(sound, 44100).size() * sizeof(std::int16_t);
  if (bytes > kitcore::kMaxSoundGrowth * size || bytes > kBudget) std::abort();
  return 0;
}
