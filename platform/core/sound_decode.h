// Decoding sound files into 16-bit samples, and converting them to the mixer's format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/sound_buffer.h"

namespace kitcore {

struct DecodedSound {
  int rate = 0;
  int channels = 0;      // 1 or 2
  SampleBuffer samples;  // interleaved
  // Whole seconds of playback by the file's own reckoning; long sounds play as a single stream.
  long long seconds = 0;
  // What the decoder passed over in the file, for the log; empty when nothing.
  std::string note;
  std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// A WAV file's sound, converted for the mixer, takes at most this many bytes for each byte of the
// file, whatever the file declares; a file that would take more is refused.
inline constexpr std::size_t kMaxSoundGrowth = 256;

// Each returns false with a reason when the bytes are not a sound it can decode. A WAV is also
// refused when its sound, converted for the mixer, would take more than maxBytes; that is told
// before the samples are made.
bool DecodeWav(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason,
               std::size_t maxBytes = SIZE_MAX);
// maxFrames stops the MP3 decoder early, to check a file quickly before decoding it whole.
bool DecodeMp3(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason,
               std::size_t maxFrames = SIZE_MAX);
// A RIFF/WAVE file goes to the WAV reader, anything else to the MP3 decoder.
bool DecodeSoundFile(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason);

// Stereo at the mixer's rate. The length is the source length scaled by the rate ratio, rounded,
// so a loop keeps its exact period.
SampleBuffer ConvertForMixer(const DecodedSound& sound, int mixerRate);
std::size_t ConvertedFrames(std::size_t frames, int fromRate, int toRate);
// Output frames [outFirst, outFirst + count) of that conversion for a sound of inTotal frames, from
// source frames held from inFirst on, reaching past SourceFrameFor(the last output) by one (or to
// the sound's end): a sound decoded a block at a time converts the same as a whole one.
void ConvertSpan(const std::int16_t* in, std::size_t inFirst, std::size_t inTotal, int channels, int fromRate,
                 int toRate, std::size_t outFirst, std::size_t count, std::int16_t* out);
// The first of the two source frames that an output frame is made from.
std::size_t SourceFrameFor(std::size_t outFrame, int fromRate, int toRate);

}  // namespace kitcore
