// MP3 through libmpg123, gapless (the encoder's delay and padding dropped when the file says
// them), always decoded to signed 16-bit so the mixer sees one sample type.
#include <mpg123.h>

#include <algorithm>
#include <memory>

#include "platform/core/sound_decode.h"

namespace kitcore {
namespace {
struct HandleDeleter {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
}  // namespace

bool DecodeMp3(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason,
               std::size_t maxFrames) {
  out = DecodedSound{};
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleDeleter> mh(mpg123_new(nullptr, &err));
  if (!mh) {
    reason = "mp3 decoder unavailable";
    return false;
  }
  // A stream that changes its sample rate half-way is not one sound.
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0.0);
  mpg123_format_none(mh.get());
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i)
    mpg123_format(mh.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(mh.get()) != MPG123_OK || mpg123_feed(mh.get(), data, size) != MPG123_OK) {
    reason = "mp3 decoder refused the data";
    return false;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  unsigned char buffer[16384];
  for (;;) {
    std::size_t done = 0;
    const int ret = mpg123_read(mh.get(), buffer, sizeof buffer, &done);
    if (ret == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0;
      mpg123_getformat(mh.get(), &newRate, &newChannels, &encoding);
      if (rate && (newRate != rate || newChannels != channels)) {
        reason = "mp3 format changes in the stream";
        return false;
      }
      rate = newRate;
      channels = newChannels;
      // Room for the whole sound at once, when the file says its length (a lying header can
      // only ask for a bounded multiple of the file's size).
      const off_t length = mpg123_length(mh.get());
      if (length > 0 && out.samples.empty())
        out.samples.reserve(std::min<std::size_t>(static_cast<std::size_t>(length) * channels,
                                                  std::min(maxFrames, size * 64) * channels));
    }
    if (done) {
      const auto* s = reinterpret_cast<const std::int16_t*>(buffer);
      out.samples.insert(out.samples.end(), s, s + done / sizeof(std::int16_t));
    }
    if (ret == MPG123_NEED_MORE || ret == MPG123_DONE) break;
    if (channels && out.samples.size() / channels >= maxFrames) break;
    if (ret != MPG123_OK && ret != MPG123_NEW_FORMAT) {
      reason = std::string("mp3 decoding failed: ") + mpg123_plain_strerror(ret);
      return false;
    }
  }
  if (rate <= 0 || (channels != 1 && channels != 2) || out.samples.empty()) {
    reason = "no mp3 audio found";
    return false;
  }
  out.rate = static_cast<int>(rate);
  out.channels = channels;
  out.samples.resize(out.samples.size() / channels * channels);
  out.seconds = static_cast<long long>(out.frames() / out.rate);
  return true;
}

}  // namespace kitcore
