// Music kept compressed in memory and decoded while it plays: a playing voice holds a decoder and
// a fraction of a second of sound, never the whole track.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/mp3_reader.h"
#include "platform/core/sound_buffer.h"

namespace kitcore {

// One track, shared by all its voices.
struct StreamSource {
  std::vector<std::uint8_t> encoded;  // the whole file
  int rate = 0, channels = 0;
  int deviceRate = 0;
  long long seconds = 0;  // whole seconds by the file's own reckoning
  // The first frames at the device's rate, decoded at load: a play from the start and every turn
  // of a loop begin here, so nothing waits for a decoder to start.
  SampleBuffer head;
  std::size_t headFrames() const { return head.size() / 2; }

  // The length at the file's own rate and at the device's. It is the count the file gives until a
  // decoder ends before it (a file cut short, or an info tag that counts more frames than there
  // are); from then on it is what really decodes, for every voice.
  std::size_t sourceFrames() const { return sourceFrames_; }
  std::size_t frames() const;
  void SetLength(std::size_t sourceFrames);
  // A decoder ran out after sourceFrames frames. False when that is shorter than the start decoded
  // at load, which the same bytes cannot do: the track has broken.
  bool EndAt(std::size_t sourceFrames);
  // True once, after the track has turned out shorter, with the length the file gave; for the log,
  // which belongs to the main thread.
  bool TakeEarlyEnd(std::size_t& countedFrames);

  // Set by whichever voice finds the rest of the file undecodable; the track then stops.
  std::atomic<bool> broken{false};
  void Break(const std::string& why);
  std::string Failure();

 private:
  std::atomic<std::size_t> sourceFrames_{0};
  std::size_t countedFrames_ = 0;
  std::atomic<bool> endedEarly_{false};
  bool toldEarlyEnd_ = false;
  std::mutex failureLock_;
  std::string failure_;
};

// Checks an MP3 by decoding its first checkFrames frames, which become the head, and reads its
// exact length. False with a reason when the file is not a sound it can play.
bool OpenStreamSource(std::vector<std::uint8_t> bytes, std::size_t checkFrames, int deviceRate, StreamSource& out,
                      std::string& reason);

// The decoder of one voice. The mixer reads through Mix, decoding on the spot only what is
// missing; the kit's sound thread, where there is one, keeps Refill decoding ahead of it.
class StreamCursor {
 public:
  StreamCursor(StreamSource& source, int deviceRate) : source_(source), deviceRate_(deviceRate) {}

  // Adds up to count frames from position at (at most a block), times a 16.16 gain, into acc
  // (stereo): the frames added, 0 at the track's end or when it is broken.
  std::size_t Mix(std::size_t at, std::size_t count, std::int32_t gain, std::int32_t* acc);
  // Decodes ahead of where the voice reads next, unless it has been released: RefillStep until it
  // adds nothing.
  void Refill();
  // One hold of the lock: up to kStepFrames more decoded ahead, never past the track's end. Whether
  // it added any. The sound thread runs Refill; tests run steps at the places they choose.
  bool RefillStep();
  // Gives back the decoder and its buffers while the voice is stopped; the next Mix takes them again.
  void Release();
  std::size_t frames() const { return source_.frames(); }
  bool broken() const { return source_.broken; }
  // Frames decoded and waiting from where the voice reads next.
  std::size_t FramesAhead();
  // Whether the voice has used half of what was decoded ahead of it while the track goes on, so
  // the refill has work worth waking for. False while a refill holds the decoder: it is at work.
  bool WantsRefill();

  // How far ahead Refill decodes, and the longest span one Mix call covers, in device frames.
  static constexpr std::size_t kAheadFrames = 8192;
  static constexpr std::size_t kMixSpan = 4096;
  // Device frames RefillStep adds in one hold of the lock.
  static constexpr std::size_t kStepFrames = 1024;

 private:
  bool Fill(std::size_t at, std::size_t count);
  bool Restart(std::size_t at);
  bool DecodeBlock();
  std::size_t bufferEnd() const { return bufferFirst_ + buffer_.size() / 2; }
  // The decoder goes on from at: the buffer holds it or ends right before it.
  bool Holds(std::size_t at) const { return reader_ && at >= bufferFirst_ && at <= bufferEnd(); }
  // Where the refill decodes from (past the head, which needs no decoder) and the frames decoded
  // from there; with lock_ held.
  struct Readiness {
    std::size_t at, ahead;
  };
  Readiness Ready() const;

  StreamSource& source_;
  const int deviceRate_;
  std::mutex lock_;  // the decoder and the buffers; held by the mixer or by the refill, briefly
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> idle_{true};
  std::unique_ptr<Mp3Reader> reader_;
  // Source frames decoded and still needed, from inputFirst_ on; decoded_ frames read so far.
  std::vector<std::int16_t> input_;
  std::size_t inputFirst_ = 0, decoded_ = 0;
  // Device frames ready for the mixer, from bufferFirst_ on.
  std::vector<std::int16_t> buffer_;
  std::size_t bufferFirst_ = 0;
};

}  // namespace kitcore
