// An MP3 decoder over bytes held in memory, read a block at a time: the whole-file decode and the
// music that is decoded while it plays share it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct mpg123_handle_struct;

namespace kitcore {

class Mp3Reader {
 public:
  Mp3Reader() = default;
  ~Mp3Reader();
  Mp3Reader(const Mp3Reader&) = delete;
  Mp3Reader& operator=(const Mp3Reader&) = delete;

  // Starts at the first frame of data, which must outlive the reader; learns the format.
  bool Open(const std::uint8_t* data, std::size_t size, std::string& reason);
  // Up to maxFrames frames, interleaved: how many, 0 at the end, -1 when the stream breaks.
  long Read(std::int16_t* out, std::size_t maxFrames, std::string& reason);
  // Moves to a frame counted from the start. The frames decoded after a seek may differ from a
  // decode that ran through by a little, since the decoder's memory of the frames before is lost.
  bool Seek(std::size_t frame);
  // The exact length in frames, read from the whole file once; -1 when it cannot be told.
  long long Length();
  int rate() const { return rate_; }
  int channels() const { return channels_; }

  // Where the bytes are read from; public for the decoder's callbacks.
  struct Source {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0, at = 0;
  };

 private:
  mpg123_handle_struct* handle_ = nullptr;
  Source source_;
  int rate_ = 0, channels_ = 0;
};

}  // namespace kitcore
