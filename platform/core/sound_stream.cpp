#include "platform/core/sound_stream.h"

#include <algorithm>

#include "platform/core/sound_decode.h"

namespace kitcore {
namespace {

// Source frames decoded at a time: one MPEG frame at most.
constexpr std::size_t kBlockFrames = 1152;

// How many device frames can be made from the first `decoded` of a sound's `total` source frames:
// each reads its source frame and the one after (or the last, at the sound's end).
std::size_t ReadyFrames(std::size_t decoded, std::size_t total, int from, int to) {
  const std::size_t all = ConvertedFrames(total, from, to);
  if (decoded >= total) return all;
  if (decoded < 2) return 0;
  // Frame x is ready when SourceFrameFor(x) + 1 < decoded, that is x * from < (decoded - 1) * to.
  const unsigned long long bound = (static_cast<unsigned long long>(decoded - 1) * to - 1) / from + 1;
  return static_cast<std::size_t>(std::min<unsigned long long>(all, bound));
}

}  // namespace

std::size_t StreamSource::frames() const { return rate > 0 ? ConvertedFrames(sourceFrames_, rate, deviceRate) : 0; }

void StreamSource::SetLength(std::size_t sourceFrames) { sourceFrames_ = countedFrames_ = sourceFrames; }

bool StreamSource::EndAt(std::size_t sourceFrames) {
  if (ConvertedFrames(sourceFrames, rate, deviceRate) < headFrames()) {
    Break("mp3 decodes shorter than its start");
    return false;
  }
  // Every voice that gets there finds the same end; the first one sets it.
  std::size_t was = sourceFrames_;
  while (sourceFrames < was && !sourceFrames_.compare_exchange_weak(was, sourceFrames)) {
  }
  if (sourceFrames < was) endedEarly_ = true;
  return true;
}

bool StreamSource::TakeEarlyEnd(std::size_t& countedFrames) {
  if (!endedEarly_ || toldEarlyEnd_) return false;
  toldEarlyEnd_ = true;
  countedFrames = countedFrames_;
  return true;
}

void StreamSource::Break(const std::string& why) {
  std::lock_guard<std::mutex> guard(failureLock_);
  if (broken) return;
  failure_ = why;
  broken = true;
}

std::string StreamSource::Failure() {
  std::lock_guard<std::mutex> guard(failureLock_);
  return failure_;
}

bool OpenStreamSource(std::vector<std::uint8_t> bytes, std::size_t checkFrames, int deviceRate, StreamSource& out,
                      std::string& reason) {
  DecodedSound check;
  if (!DecodeMp3(bytes.data(), bytes.size(), check, reason, checkFrames)) return false;
  std::size_t total = check.frames();
  if (total >= checkFrames) {
    // Longer than the check: the length comes from a scan of every frame header.
    Mp3Reader reader;
    const long long length = reader.Open(bytes.data(), bytes.size(), reason) ? reader.Length() : -1;
    if (length < static_cast<long long>(total)) {
      reason = "mp3 length cannot be told";
      return false;
    }
    total = static_cast<std::size_t>(length);
  }
  out.rate = check.rate;
  out.channels = check.channels;
  out.deviceRate = deviceRate;
  out.SetLength(total);
  out.seconds = static_cast<long long>(total / check.rate);
  const std::size_t headFrames = ReadyFrames(check.frames(), total, check.rate, deviceRate);
  out.head.resize(headFrames * 2);
  ConvertSpan(check.samples.data(), 0, total, check.channels, check.rate, deviceRate, 0, headFrames, out.head.data());
  out.encoded = std::move(bytes);
  return true;
}

std::size_t StreamCursor::Mix(std::size_t at, std::size_t count, std::int32_t gain, std::int32_t* acc) {
  if (source_.broken) return 0;
  const std::size_t frames = source_.frames();
  if (at >= frames) return 0;
  count = std::min({count, kMixSpan, frames - at});
  idle_ = false;
  if (at < source_.headFrames()) {
    const std::size_t n = std::min(count, source_.headFrames() - at);
    AddFrames(source_.head.data() + at * 2, acc, n, gain);
    next_ = at + n;
    return n;
  }
  std::lock_guard<std::mutex> guard(lock_);
  // The buffer may end before at + count: the track turned out shorter on the way.
  if (!Fill(at, count) || bufferEnd() <= at) return 0;
  const std::size_t n = std::min(count, bufferEnd() - at);
  AddFrames(buffer_.data() + (at - bufferFirst_) * 2, acc, n, gain);
  next_ = at + n;
  return n;
}

void StreamCursor::Refill() {
  while (RefillStep()) {
  }
}

bool StreamCursor::RefillStep() {
  // A device pull's worth at a time, so a mixer that needs the lock meanwhile waits for one step
  // at most. A voice still in the head is readied for the frames after it, which it reads without
  // the lock.
  std::lock_guard<std::mutex> guard(lock_);
  if (idle_ || source_.broken) return false;
  const std::size_t frames = source_.frames();
  const auto [at, ahead] = Ready();
  if (at >= frames || at + ahead >= frames || ahead >= kAheadFrames) return false;
  return Fill(at, std::min(ahead + kStepFrames, kAheadFrames)) && bufferEnd() > at + ahead;
}

StreamCursor::Readiness StreamCursor::Ready() const {
  const std::size_t at = std::max(next_.load(), source_.headFrames());
  return {at, Holds(at) ? bufferEnd() - at : 0};
}

bool StreamCursor::WantsRefill() {
  // Asked by the mixer after every pull; it never waits for a refill that holds the decoder.
  std::unique_lock<std::mutex> guard(lock_, std::try_to_lock);
  if (!guard.owns_lock() || idle_ || source_.broken) return false;
  const std::size_t frames = source_.frames();
  const auto [at, ahead] = Ready();
  return at < frames && at + ahead < frames && ahead < kAheadFrames / 2;
}

std::size_t StreamCursor::FramesAhead() {
  std::lock_guard<std::mutex> guard(lock_);
  const std::size_t at = next_;
  return Holds(at) ? bufferEnd() - at : 0;
}

void StreamCursor::Release() {
  if (idle_) return;
  std::lock_guard<std::mutex> guard(lock_);
  idle_ = true;
  reader_.reset();
  std::vector<std::int16_t>().swap(input_);
  std::vector<std::int16_t>().swap(buffer_);
  inputFirst_ = decoded_ = bufferFirst_ = 0;
}

// Makes sure the buffer holds frames [at, at + count), as far as the track goes; false when it
// breaks.
bool StreamCursor::Fill(std::size_t at, std::size_t count) {
  if (!Holds(at) && !Restart(at)) return false;
  bool trimmed = false;
  for (;;) {
    // Read at every turn: a decoder that ends early cuts the track on the way.
    const std::size_t total = source_.sourceFrames();
    const std::size_t end = std::min(at + count, ConvertedFrames(total, source_.rate, deviceRate_));
    const std::size_t from = bufferEnd();
    if (from >= end) return true;
    if (!trimmed) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>((at - bufferFirst_) * 2));
      bufferFirst_ = at;
      trimmed = true;
    }
    const std::size_t ready = ReadyFrames(decoded_, total, source_.rate, deviceRate_);
    if (ready <= from) {
      if (!DecodeBlock()) return false;
      continue;
    }
    const std::size_t n = std::min(ready, end) - from;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + n * 2);
    ConvertSpan(input_.data(), inputFirst_, total, source_.channels, source_.rate, deviceRate_, from, n,
                buffer_.data() + old);
  }
}

// A fresh decoder for a voice that jumped: within the head it runs through from the start, so
// every turn of a loop sounds exactly the same; further on (a play that takes up a stopped
// position) it seeks.
bool StreamCursor::Restart(std::size_t at) {
  if (!reader_) reader_ = std::make_unique<Mp3Reader>();
  std::string reason;
  if (!reader_->Open(source_.encoded.data(), source_.encoded.size(), reason)) {
    source_.Break(reason);
    return false;
  }
  input_.clear();
  buffer_.clear();
  buffer_.reserve(std::max(kAheadFrames, kMixSpan) * 2);
  bufferFirst_ = at;
  inputFirst_ = decoded_ = 0;
  if (at > source_.headFrames()) {
    const std::size_t from = std::min(SourceFrameFor(at, source_.rate, deviceRate_), source_.sourceFrames() - 1);
    if (!reader_->Seek(from)) {
      source_.Break("mp3 cannot seek to a stopped position");
      return false;
    }
    inputFirst_ = decoded_ = from;
  }
  return true;
}

// Reads one more block of source frames, after dropping those that no frame to come reads. A
// decoder that gives fewer than asked for has reached the end of what the file holds, which may
// come before the length the file gave.
bool StreamCursor::DecodeBlock() {
  const int channels = source_.channels;
  const std::size_t needed = std::min(SourceFrameFor(bufferEnd(), source_.rate, deviceRate_), decoded_);
  if (needed > inputFirst_) {
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>((needed - inputFirst_) * channels));
    inputFirst_ = needed;
  }
  const std::size_t total = source_.sourceFrames();
  if (decoded_ >= total) {
    // Every frame of the track is converted before this can happen: asked for more, we would
    // play what is not the track's.
    source_.Break("mp3 read past its end");
    return false;
  }
  const std::size_t want = std::min(kBlockFrames, total - decoded_);
  const std::size_t old = input_.size();
  input_.resize(old + want * channels);
  std::string reason;
  const long got = reader_->Read(input_.data() + old, want, reason);
  if (got < 0) {
    input_.resize(old);
    source_.Break(reason);
    return false;
  }
  input_.resize(old + static_cast<std::size_t>(got) * channels);
  decoded_ += static_cast<std::size_t>(got);
  if (static_cast<std::size_t>(got) == want) return true;
  // The fill goes on only where the track now ends, so it cannot wait on a decoder that has none.
  return source_.EndAt(decoded_) && source_.sourceFrames() <= decoded_;
}

}  // namespace kitcore
