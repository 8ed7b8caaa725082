// MP3 through libmpg123, gapless (the encoder's delay and padding dropped when the file says
// them), always decoded to signed 16-bit so the mixer sees one sample type. The bytes stay in
// memory and the decoder reads them through callbacks of ours, which also lets it seek.
#include <mpg123.h>

#include <algorithm>
#include <cstring>

#include "platform/core/mp3_reader.h"
#include "platform/core/sound_decode.h"

namespace kitcore {
namespace {

// Gives libmpg123 up to count bytes from memory and moves on; at the end it gives 0, which ends
// the stream. With size 1000, at 990 and 4096 asked, it gives 10.
mpg123_ssize_t ReadBytes(void* handle, void* buffer, std::size_t count) {
  auto* s = static_cast<Mp3Reader::Source*>(handle);
  const std::size_t n = std::min(count, s->size - s->at);
  if (n) std::memcpy(buffer, s->data + s->at, n);
  s->at += n;
  return static_cast<mpg123_ssize_t>(n);
}

// Any whence but SEEK_SET and SEEK_CUR counts from the end; a target outside 0..size fails with -1
// and leaves the position where it was.
off_t SeekBytes(void* handle, off_t offset, int whence) {
  auto* s = static_cast<Mp3Reader::Source*>(handle);
  const off_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<off_t>(s->at)
                                          : static_cast<off_t>(s->size);
  const off_t to = base + offset;
  if (to < 0 || to > static_cast<off_t>(s->size)) return -1;
  s->at = static_cast<std::size_t>(to);
  return to;
}

}  // namespace

Mp3Reader::~Mp3Reader() {
  if (handle_) mpg123_delete(handle_);
}

bool Mp3Reader::Open(const std::uint8_t* data, std::size_t size, std::string& reason) {
  // These stay zero until an Open succeeds, so a failed Open leaves no format behind.
  rate_ = channels_ = 0;
  // The decoder is made once per reader and kept over later Opens, which only replace the source.
  if (!handle_) {
    int err = MPG123_OK;
    handle_ = mpg123_new(nullptr, &err);
    if (!handle_) {
      reason = "mp3 decoder unavailable";
      return false;
    }
    // A stream that changes its sample rate half-way is not one sound.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0.0);
    // Every output format is cleared, then each rate the library knows is allowed again as signed
    // 16-bit, mono or stereo only.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
      mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  // The source is a member, so the handle passed to the library stays valid while the reader
  // lives; the bytes are not copied, so data must outlive decoding.
  source_ = Source{data, size, 0};
  if (mpg123_replace_reader_handle(handle_, ReadBytes, SeekBytes, nullptr) != MPG123_OK ||
      mpg123_open_handle(handle_, &source_) != MPG123_OK) {
    reason = "mp3 decoder refused the data";
    return false;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
      (channels != 1 && channels != 2)) {
    reason = "no mp3 audio found";
    return false;
  }
  rate_ = static_cast<int>(rate);
  channels_ = channels;
  return true;
}

// Decodes until out holds maxFrames frames or the stream ends; the count returned is in frames,
// each of channels_ samples of 16 bits.
long Mp3Reader::Read(std::int16_t* out, std::size_t maxFrames, std::string& reason) {
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  const std::size_t frameBytes = sizeof(std::int16_t) * channels_;
  const std::size_t want = maxFrames * frameBytes;
  std::size_t got = 0;
  while (got < want) {
    std::size_t done = 0;
    const int ret = mpg123_read(handle_, bytes + got, want - got, &done);
    got += done;
    if (ret == MPG123_DONE) break;
    if (ret == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(handle_, &rate, &channels, &encoding);
      // A format event that keeps the rate and channels found by Open is passed over; the bytes it
      // delivered already count.
      if (rate == rate_ && channels == channels_) continue;
      reason = "mp3 format changes in the stream";
      return -1;
    }
    if (ret != MPG123_OK) {
      reason = std::string("mp3 decoding failed: ") + mpg123_plain_strerror(ret);
      return -1;
    }
  }
  return static_cast<long>(got / frameBytes);
}

// Returns true only when the library lands exactly on the frame asked for.
bool Mp3Reader::Seek(std::size_t frame) {
  return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) == static_cast<off_t>(frame);
}

long long Mp3Reader::Length() {
  // The scan reads every frame header and goes back to where decoding was.
  if (mpg123_scan(handle_) != MPG123_OK) return -1;
  const off_t length = mpg123_length(handle_);
  return length > 0 ? static_cast<long long>(length) : -1;
}

bool DecodeMp3(const std::uint8_t* data, std::size_t size, DecodedSound& out, std::string& reason,
               std::size_t maxFrames) {
  out = DecodedSound{};
  Mp3Reader reader;
  if (!reader.Open(data, size, reason)) return false;
  const int channels = reader.channels();
  std::int16_t block[4608];
  for (;;) {
    // The block holds 2304 stereo or 4608 mono frames, cut to what maxFrames leaves: for stereo
    // with maxFrames 3000 and 2304 frames held, room is 696.
    const std::size_t room =
        std::min<std::size_t>(std::size(block) / channels, maxFrames - out.samples.size() / channels);
    const long frames = reader.Read(block, room, reason);
    if (frames < 0) return false;
    out.samples.insert(out.samples.end(), block, block + frames * channels);
    // A file longer than maxFrames is cut there without an error.
    if (frames == 0 || out.samples.size() / channels >= maxFrames) break;
  }
  if (out.samples.empty()) {
    reason = "no mp3 audio found";
    return false;
  }
  out.rate = reader.rate();
  out.channels = channels;
  // Whole seconds, rounded down: 100000 frames at 44100 Hz give 2.
  out.seconds = static_cast<long long>(out.frames() / out.rate);
  return true;
}

}  // namespace kitcore
