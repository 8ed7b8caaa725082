// Storage for decoded samples, and their adding into a mix. Large buffers are mapped with all their
// pages filled in at once: on some virtual machines touching fresh memory page by page costs more
// than decoding the sound.
#pragma once
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace kitcore {

template <class T>
struct PrefaultAllocator {
  using value_type = T;
  static constexpr std::size_t kMappedBytes = std::size_t{1} << 20;

  PrefaultAllocator() = default;
  template <class U>
  PrefaultAllocator(const PrefaultAllocator<U>&) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMappedBytes) return static_cast<T*>(::operator new(bytes));
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMappedBytes)
      ::operator delete(p);
    else
      munmap(p, bytes);
  }
  template <class U>
  bool operator==(const PrefaultAllocator<U>&) const {
    return true;
  }
};

using SampleBuffer = std::vector<std::int16_t, PrefaultAllocator<std::int16_t>>;

inline constexpr std::int32_t kUnityGain = 1 << 16;

// Adds frames frames of stereo samples, times a 16.16 gain, into the sums at acc.
inline void AddFrames(const std::int16_t* from, std::int32_t* acc, std::size_t frames, std::int32_t gain) {
  if (gain == kUnityGain) {
    for (std::size_t i = 0; i < frames * 2; ++i) acc[i] += from[i];
  } else if (gain != 0) {
    const std::int64_t g = gain;
    for (std::size_t i = 0; i < frames * 2; ++i) acc[i] += static_cast<std::int32_t>(from[i] * g >> 16);
  }
}

}  // namespace kitcore
