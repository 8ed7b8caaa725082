// The SDL audio device. When the system's device cannot be opened the dummy driver keeps time
// instead, and when even that fails a thread of our own does, so sounds still start and end.
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/core/audio_device.h"
#include "platform/log.h"

namespace audiodevice {
namespace {
constexpr int kBufferFrames = 1024;

std::mutex lock;
MixCallback callback = nullptr;
SDL_AudioDeviceID device = 0;
bool subsystemStarted = false;
bool dummyStarted = false;  // started outside the subsystem count, so ended by hand
std::thread silentClock;
std::atomic<bool> silentRunning{false};

void SDLCALL Pull(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> guard(lock);
  const int frames = len / static_cast<int>(sizeof(std::int16_t) * kChannels);
  if (callback)
    callback(reinterpret_cast<std::int16_t*>(stream), frames);
  else
    SDL_memset(stream, 0, len);
}

bool OpenSdlDevice() {
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = Pull;
  // Any other format the hardware wants, SDL converts to.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  return device != 0;
}

// alsa-lib prints every step of a failed device open to standard error ("ALSA lib ..."), eight
// lines on a machine without a sound card. SDL's own error says what failed and goes to the log;
// those lines are dropped. alsa-lib is reached the way SDL reaches it, by its soname, so the game
// does not need it where it is missing, and the handle stays open so the library and the handler
// set in it stay for the whole run.
extern "C" void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  static const bool silenced = [] {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    return setHandler && setHandler(DropAlsaMessage) == 0;
  }();
  (void)silenced;
}

void RunSilentClock() {
  std::int16_t buffer[kBufferFrames * kChannels];
  auto next = std::chrono::steady_clock::now();
  const auto period = std::chrono::microseconds(1000000LL * kBufferFrames / kRate);
  while (silentRunning) {
    {
      std::lock_guard<std::mutex> guard(lock);
      if (callback) callback(buffer, kBufferFrames);
    }
    next += period;
    std::this_thread::sleep_until(next);
  }
}
}  // namespace

void Open(MixCallback cb) {
  {
    std::lock_guard<std::mutex> guard(lock);
    callback = cb;
  }
  SilenceAlsa();
  subsystemStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (subsystemStarted && OpenSdlDevice()) {
    LogLine("sound: driver %s", SDL_GetCurrentAudioDriver());
    SDL_PauseAudioDevice(device, 0);
    return;
  }
  LogLine("sound: cannot open the %s device: %s", subsystemStarted ? SDL_GetCurrentAudioDriver() : "system's",
          SDL_GetError());
  // SDL does not fall back by itself; the dummy driver keeps time like a device would.
  SDL_AudioQuit();
  dummyStarted = SDL_AudioInit("dummy") == 0;
  if (dummyStarted && OpenSdlDevice()) {
    LogLine("sound: driver dummy, silent");
    SDL_PauseAudioDevice(device, 0);
    return;
  }
  LogLine("sound: no audio driver (%s), running silent", SDL_GetError());
  silentRunning = true;
  silentClock = std::thread(RunSilentClock);
}

void Close() {
  if (device) SDL_CloseAudioDevice(device);
  device = 0;
  if (silentRunning) {
    silentRunning = false;
    silentClock.join();
  }
  if (subsystemStarted)
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  else if (dummyStarted)
    SDL_AudioQuit();
  subsystemStarted = dummyStarted = false;
  std::lock_guard<std::mutex> guard(lock);
  callback = nullptr;
}

bool PlaysInRealTime() { return true; }
void Lock() { lock.lock(); }
void Unlock() { lock.unlock(); }

void WaitMillisecond() { SDL_Delay(1); }

void Note(Event, int, int, int) {}
}  // namespace audiodevice
