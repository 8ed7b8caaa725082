// Small sound files made by tests: RIFF/WAVE writers for PCM and the two ADPCM formats.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct WavFormat {
  int tag = 1;  // 1 PCM, 2 MS ADPCM, 3 float, 6 A-law, 7 mu-law, 0x11 IMA ADPCM, 0xFFFE extensible
  int channels = 1;
  int rate = 44100;
  int bits = 16;
  int blockAlign = 0;             // computed for PCM when 0
  long long bytesPerSecond = -1;  // computed when -1
  std::string extra;              // the bytes after cbSize (cbSize is written when extra is not empty)
};

// A whole file: "fmt ", optionally "fact", then any extra chunks, then "data".
std::string MakeWavFile(const WavFormat& format, const std::string& data, long long factFrames = -1,
                        const std::string& chunksBeforeData = "");
// PCM data bytes of interleaved 16-bit samples, written as 8-bit unsigned, as 16-bit, or as 24 or
// 32-bit with the sample in the top sixteen bits and other bits below it.
std::string PcmBytes(const std::vector<std::int16_t>& samples, int bits);
// 32-bit floats, each sample divided by 32768.
std::string FloatBytes(const std::vector<std::int16_t>& samples);
// One byte a sample, A-law (tag 6) or mu-law (tag 7).
std::string CompandedBytes(const std::vector<std::int16_t>& samples, int tag);
// The extensible header's 22 extra bytes: valid bits (or samples per block), no speaker mask,
// and the sub-format GUID made from a plain format tag.
std::string ExtensibleExtra(int validBits, int tag);
std::string MakePcmWav(const std::vector<std::int16_t>& samples, int channels, int rate, int bits = 16);
// A constant level, so the mix shows how many voices sound at once.
std::vector<std::int16_t> ConstantSamples(std::size_t frames, int channels, std::int16_t level);

// Encoders for test signals, so the decoders can be checked on realistic data.
std::string EncodeImaAdpcm(const std::vector<std::int16_t>& samples, int channels, int blockAlign);
std::string EncodeMsAdpcm(const std::vector<std::int16_t>& samples, int channels, int blockAlign);
// A decoder of the test's own, for checking the loader's against the format's layout: each block is
// a header per channel, then four bytes of eight samples of each channel in turn. A block cut short
// gives the frames whose every channel is there.
std::vector<std::int16_t> DecodeImaAdpcm(const std::string& data, int channels, int blockAlign);
int ImaSamplesPerBlock(int blockAlign, int channels);
int MsSamplesPerBlock(int blockAlign, int channels);
// The MS ADPCM format's extra bytes: samples per block and the seven standard predictors.
std::string MsAdpcmExtra(int samplesPerBlock);

// MP3 fixtures, encoded by LAME at 96 kbit/s. A tone of 330 Hz (and 660 Hz on a second channel).
std::vector<std::int16_t> ToneSamples(std::size_t frames, int channels, int rate);
// tagged: with the info tag, which carries the frame count and the encoder's delay and padding, so
// a gapless decoder gives back exactly the frames that went in. Without it and without the bit
// reservoir, every frame stands alone, so frames can be repeated into a long file.
std::string EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int rate, bool tagged = true);
// The file with the frame count of its info tag replaced (it must have one).
std::string WithInfoFrameCount(std::string file, std::uint32_t frames);
// The frame count its info tag gives, 0 without one.
std::uint32_t InfoFrameCount(const std::string& file);

std::string Le16(int v);
std::string Le32(std::uint32_t v);

}  // namespace testing_support
