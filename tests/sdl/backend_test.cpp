// The SDL backend's own answers where the headless backend stands in for it in every other test:
// the local date and time, the picture on screen in a window and full screen, the 60 Hz pacing
// of presents and waits, the hold while the window is inactive, the window's close, and the
// keyboard read. Runs on SDL's dummy video driver, whose one display is 1024x768.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempWorkingDir;

// The zone's offset east of UTC, in minutes, as its POSIX TZ string says it the other way round.
struct Zone {
  const char* tz;
  long eastMinutes;
};

// Half an hour east, and eleven hours west: a date read in UTC, or a month counted from 0, differs
// from these in the hour or the minute or the day or the month.
const Zone kZones[] = {{"QRV-09:30", 9 * 60 + 30}, {"QRV+11", -11 * 60}};

TEST(SdlBackendClock, ReadsTheLocalDateAndTimeOfTheZone) {
  const char* oldTz = std::getenv("TZ");
  const std::string saved = oldTz ? oldTz : "";
  for (const Zone& zone : kZones) {
    SCOPED_TRACE(zone.tz);
    setenv("TZ", zone.tz, 1);
    tzset();
    DateTimeRecord read{};
    std::time_t before = 0, after = 1;
    // A read that straddles a second is taken again, so the expected time is the one read.
    for (int tries = 0; tries < 5 && before != after; ++tries) {
      before = std::time(nullptr);
      ASSERT_EQ(ReadLocalDateTime(&read), 0);
      after = std::time(nullptr);
    }
    ASSERT_EQ(before, after) << "the clock kept changing second during the read";
    const std::time_t shifted = before + zone.eastMinutes * 60;
    std::tm utc{};
    gmtime_r(&shifted, &utc);
    EXPECT_EQ(read.year, utc.tm_year + 1900);
    EXPECT_EQ(read.month, utc.tm_mon + 1) << "months count from 1";
    EXPECT_EQ(read.day, utc.tm_mday);
    EXPECT_EQ(read.hour, utc.tm_hour);
    EXPECT_EQ(read.minute, utc.tm_min);
    EXPECT_EQ(read.second, utc.tm_sec);
  }
  if (oldTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// The kit as the game starts it, in a working directory of its own.
class SdlKit : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1); }
  void TearDown() override { EndKit(); }
  void Start(bool windowed, int width) {
    EndKit();
    if (windowed) ChangeWindowMode(1);
    SetScreenMode(width, width * 3 / 4, 32, 60);
    if (width == 640) SetSmallScreenEmulation(1);
    SetWindowTitle("Quorvane");
    ASSERT_EQ(StartKit(), 0);
  }
  TempWorkingDir dir;
};

// The kit's one window.
SDL_Window* KitWindow() {
  for (Uint32 id = 1; id < 100; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

void PrintTo(const Box& b, std::ostream* os) { *os << b.w << "x" << b.h << " at (" << b.x << ", " << b.y << ")"; }

// The smallest box around every pixel of the shown window for which keep says yes.
template <typename Keep>
Box BoundingBox(SDL_Surface* shown, Keep keep) {
  int x0 = shown->w, y0 = shown->h, x1 = -1, y1 = -1;
  SDL_LockSurface(shown);
  for (int y = 0; y < shown->h; ++y) {
    for (int x = 0; x < shown->w; ++x) {
      Uint32 pixel = 0;
      SDL_memcpy(&pixel, static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
      Uint8 r, g, b;
      SDL_GetRGB(pixel, shown->format, &r, &g, &b);
      if (!keep(r, g, b)) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  SDL_UnlockSurface(shown);
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

struct Screen {
  const char* name;
  bool windowed;
  int width;  // the screen mode asked for
  int windowWidth, windowHeight;
  int scale, left, top;  // where the picture shows and how big its pixels are
};

// Full screen covers the desktop with the picture at the largest whole factor that fits, centred
// on black, whatever the screen mode.
const Screen kScreens[] = {
    {"window 320x240", true, 320, 320, 240, 1, 0, 0},
    {"window 640x480", true, 640, 640, 480, 2, 0, 0},
    {"full screen, 320x240 asked", false, 320, 1024, 768, 3, 32, 24},
    {"full screen, 640x480 asked", false, 640, 1024, 768, 3, 32, 24},
};

TEST_F(SdlKit, ShowsThePictureAtTheSizeAndPlaceOfEachScreenMode) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Start(s.windowed, s.width);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    ASSERT_EQ(desktop.w * 1000 + desktop.h, 1024 * 1000 + 768) << "the dummy driver's display changed";
    // A white picture with a red pixel in its top-left corner and a blue one in its bottom-right.
    DrawRectangle(0, 0, 320, 240, GetColorValue(255, 255, 255), 1);
    DrawPoint(0, 0, GetColorValue(255, 0, 0));
    DrawPoint(319, 239, GetColorValue(0, 0, 255));
    PresentFrame();
    SDL_Window* window = KitWindow();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, s.windowWidth);
    EXPECT_EQ(h, s.windowHeight);
    EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
              !s.windowed);
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    ASSERT_EQ(shown->format->BytesPerPixel, 4);
    const int f = s.scale;
    EXPECT_EQ(BoundingBox(shown, [](int r, int g, int b) { return r || g || b; }),
              (Box{s.left, s.top, 320 * f, 240 * f}))
        << "the picture, on black";
    EXPECT_EQ(BoundingBox(shown, [](int r, int g, int b) { return r == 255 && !g && !b; }), (Box{s.left, s.top, f, f}))
        << "the top-left pixel";
    EXPECT_EQ(BoundingBox(shown, [](int r, int g, int b) { return !r && !g && b == 255; }),
              (Box{s.left + 319 * f, s.top + 239 * f, f, f}))
        << "the bottom-right pixel";
  }
}

// Where the picture does not fill the output, what shows around it is black on every frame,
// whatever the output held before the present: a window's surface or a GPU's back buffer is not
// kept black between frames. The output is painted over before each present, in a new colour each
// time, so a clear skipped on any frame leaves that frame's paint in the borders.
TEST_F(SdlKit, EveryPresentBlacksOutWhatThePictureDoesNotCover) {
  const Uint8 kPaints[][3] = {{255, 0, 255}, {0, 255, 0}, {255, 255, 0}};
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Start(s.windowed, s.width);
    SDL_Window* window = KitWindow();
    ASSERT_NE(window, nullptr);
    const Box picture{s.left, s.top, 320 * s.scale, 240 * s.scale};
    for (const auto& paint : kPaints) {
      SCOPED_TRACE(testing::Message() << "painted " << int{paint[0]} << "," << int{paint[1]} << "," << int{paint[2]});
      SDL_Surface* shown = SDL_GetWindowSurface(window);
      ASSERT_NE(shown, nullptr) << SDL_GetError();
      // The whole surface: the renderer leaves its own clip on it.
      SDL_Rect clip;
      SDL_GetClipRect(shown, &clip);
      SDL_SetClipRect(shown, nullptr);
      ASSERT_EQ(SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, paint[0], paint[1], paint[2])), 0);
      SDL_SetClipRect(shown, &clip);
      const auto painted = [&](int r, int g, int b) { return r == paint[0] && g == paint[1] && b == paint[2]; };
      ASSERT_EQ(BoundingBox(shown, painted), (Box{0, 0, s.windowWidth, s.windowHeight})) << "the paint took";
      DrawRectangle(0, 0, 320, 240, GetColorValue(255, 255, 255), 1);
      PresentFrame();
      shown = SDL_GetWindowSurface(window);
      ASSERT_NE(shown, nullptr) << SDL_GetError();
      EXPECT_EQ(BoundingBox(shown, painted), Box{}) << "paint left on the output";
      EXPECT_EQ(BoundingBox(shown, [](int r, int g, int b) { return r || g || b; }), picture)
          << "the picture, on black";
      EXPECT_EQ(BoundingBox(shown, [](int r, int g, int b) { return r == 255 && g == 255 && b == 255; }), picture)
          << "the picture, whole";
    }
  }
}

// Milliseconds that n calls of step take.
template <typename Step>
double Milliseconds(int n, Step step) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each present lasts one tick of the 60 Hz clock and a wait of n refreshes n ticks. The clock's
// deadlines advance by whole ticks, so a run of n ticks is never shorter than n ticks less the
// lateness it began with, which is at most 100 ms (later, the clock starts afresh). A busy machine
// can only make a run longer, so the longest allowed is generous and a run over it is measured
// again.
TEST_F(SdlKit, PresentsAndWaitsLastTheirTicksOfTheSixtyHertzClock) {
  Start(true, 320);
  constexpr double kTick = 1000.0 / 60.0;
  constexpr double kMostLateness = 100.0;
  const struct {
    const char* name;
    int ticks;
    double (*measure)();
  } kWaits[] = {
      {"30 presents", 30, [] { return Milliseconds(30, [] { PresentFrame(); }); }},
      {"a wait of 30 refreshes", 30, [] { return Milliseconds(1, [] { WaitVerticalBlanks(30); }); }},
      {"30 waits of 1 refresh", 30, [] { return Milliseconds(30, [] { WaitVerticalBlanks(1); }); }},
  };
  for (const auto& wait : kWaits) {
    SCOPED_TRACE(wait.name);
    PresentFrame();  // the run starts at a tick
    double took = wait.measure();
    EXPECT_GE(took, wait.ticks * kTick - kMostLateness);
    for (int tries = 1; tries < 3 && took >= wait.ticks * 1.5 * kTick; ++tries) {
      PresentFrame();
      took = wait.measure();
    }
    EXPECT_LT(took, wait.ticks * 1.5 * kTick);
  }
}

TEST_F(SdlKit, ClosingTheWindowEndsEveryLoop) {
  const struct {
    const char* name;
    Uint32 type;
    Uint8 windowEvent;
  } kCloses[] = {
      {"the window's close button", SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE},
      {"a quit (Ctrl+C, SIGTERM)", SDL_QUIT, 0},
  };
  for (const auto& close : kCloses) {
    SCOPED_TRACE(close.name);
    Start(true, 320);
    ASSERT_EQ(PumpMessages(), 0);
    SDL_Event e{};
    e.type = close.type;
    e.window.event = close.windowEvent;
    e.window.windowID = SDL_GetWindowID(KitWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_EQ(PumpMessages(), -1);
    EXPECT_EQ(WaitVerticalBlanks(1), -1);
    EXPECT_EQ(PumpMessages(), -1) << "a close is not forgotten once seen";
  }
}

// While another window has the focus the kit holds in the pump, and the time it held is not owed
// to the game afterwards: the presents that follow last their ticks again instead of racing to
// catch up. The focus comes back from another thread, as the window system's message would, sooner
// than the clock would start afresh by itself.
TEST_F(SdlKit, AnInactiveWindowHoldsThePumpAndIsOwedNoFramesAfter) {
  constexpr double kTick = 1000.0 / 60.0;
  constexpr auto kAway = std::chrono::milliseconds(50);
  Start(true, 320);
  const Uint32 id = SDL_GetWindowID(KitWindow());
  const auto focus = [id](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = id;
    return SDL_PushEvent(&e) == 1;
  };
  PresentFrame();
  ASSERT_TRUE(focus(SDL_WINDOWEVENT_FOCUS_LOST));
  std::thread back([&] {
    std::this_thread::sleep_for(kAway);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  });
  const auto start = std::chrono::steady_clock::now();
  const int pumped = PumpMessages();
  const auto held = std::chrono::steady_clock::now() - start;
  back.join();
  EXPECT_EQ(pumped, 0);
  EXPECT_GE(held, kAway) << "the pump returned while the window was inactive";
  EXPECT_GE(Milliseconds(4, [] { PresentFrame(); }), 3 * kTick) << "the presents raced to catch up the time held";
}

void PushKey(SDL_Scancode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// The game's keys by their place on the keyboard, at their DirectInput codes; the arrows are the
// cursor block's, and the numeric pad's 8 is a key of its own. Read as every frame loop reads them:
// a pump, then the read.
TEST_F(SdlKit, KeysAreReadAtTheirDirectInputCodes) {
  const struct {
    SDL_Scancode key;
    int code;
  } kKeys[] = {
      {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_X, 0x2D},    {SDL_SCANCODE_C, 0x2E},     {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_KP_8, 0x48},
  };
  Start(true, 320);
  std::uint8_t keys[256];
  for (const auto& k : kKeys) {
    SCOPED_TRACE(SDL_GetScancodeName(k.key));
    PushKey(k.key, true);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_EQ(ReadKeyboardState(keys), 0);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(keys[code], code == k.code ? 1 : 0) << "code " << code;
    PushKey(k.key, false);
    ASSERT_EQ(PumpMessages(), 0);
    ASSERT_EQ(ReadKeyboardState(keys), 0);
    EXPECT_EQ(keys[k.code], 0) << "released";
  }
}

}  // namespace
