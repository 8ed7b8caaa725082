// The SDL2 backend: a window showing the 320x240 picture 1x or 2x (or centred at the largest whole
// factor full screen), paced by our own 60 Hz clock, keyboard and first game controller.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/end_signals.h"
#include "platform/core/instance_lock.h"
#include "platform/core/joypad.h"
#include "platform/core/pacer.h"
#include "platform/draw.h"
#include "platform/log.h"
#include "platform/sdl/icon.h"
#include "platform/sdl/keymap.h"

namespace backend {
namespace {
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
SDL_GameController* controller = nullptr;
SDL_Joystick* joystick = nullptr;  // a pad SDL does not know as a game controller
kitcore::Pacer pacer;
bool closed = false;
// A window that never received a focus event counts as active: virtual X servers without a
// window manager send none.
bool active = true;
std::uint8_t keyDown[256];
// A developer's hook for smoke tests under dummy drivers: the window closes after this many frames.
long smokeFrames = -1;
long framesShown = 0;
void OpenFirstPad() {
  if (controller || joystick) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      controller = SDL_GameControllerOpen(i);
      if (controller) {
        LogLine("input: game controller %s", SDL_GameControllerName(controller));
        return;
      }
    }
    joystick = SDL_JoystickOpen(i);
    if (joystick) {
      LogLine("input: joystick %s", SDL_JoystickName(joystick));
      return;
    }
  }
}

void ClosePad() {
  if (controller) SDL_GameControllerClose(controller);
  if (joystick) SDL_JoystickClose(joystick);
  controller = nullptr;
  joystick = nullptr;
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: closed = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) active = false;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) active = true;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (int code = sdlkit::DirectInputCode(e.key.keysym.scancode)) keyDown[code] = e.type == SDL_KEYDOWN ? 1 : 0;
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED: OpenFirstPad(); break;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
      ClosePad();
      OpenFirstPad();
      break;
    default: break;
  }
}

// Ctrl+C, SIGTERM and a closed terminal close the window, so a save being written finishes and
// the log ends whole. SDL's own handlers are kept off: they would cover two of the three, and only
// from the window's start.
void CloseOnEndSignal() {
  static bool said = false;
  const int signal = kitcore::EndSignal();
  if (signal == 0) return;
  closed = true;
  if (said) return;
  said = true;
  LogLine("kit: %s: the game ends", signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP");
}

void DrainEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  CloseOnEndSignal();
}

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Drivers SDL falls back to when no display answers.
bool DrawsOffScreen(const char* driver) {
  for (const char* name : {"offscreen", "dummy", "evdev"})
    if (driver && SDL_strcmp(driver, name) == 0) return true;
  return false;
}

// libwayland looks for its display in XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a full path or it
// is handed a connected socket; with none of them it cannot connect, and says so on standard error
// in words of its own.
bool WaylandReachable() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return HasEnv("WAYLAND_SOCKET") || (display && display[0] == '/') || (runtime && runtime[0] == '/');
}

// The variable that names the display a driver connects to, or null for a driver that needs none.
const char* DisplayVariable(const char* driver) {
  if (SDL_strcmp(driver, "x11") == 0) return "DISPLAY";
  if (SDL_strcmp(driver, "wayland") == 0) return "WAYLAND_DISPLAY";
  return nullptr;
}

// Asks SDL for each driver that shows a window, in SDL's own order, so that it never settles on
// one that draws nowhere and the game runs unseen. When none starts, why says which displays the
// environment names were tried, as it names them ("DISPLAY=:1 or WAYLAND_DISPLAY=wayland-0"), and
// which one could not be.
bool StartVideoOnADisplay(std::string& why) {
  std::string tried, untried;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (DrawsOffScreen(driver)) continue;
    const char* variable = DisplayVariable(driver);
    const std::string named = variable && HasEnv(variable) ? std::string(variable) + "=" + std::getenv(variable) : "";
    if (SDL_strcmp(driver, "wayland") == 0 && !WaylandReachable()) {
      if (!named.empty()) untried = named + " cannot be found without XDG_RUNTIME_DIR";
      continue;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    LogLine("kit: video driver %s: %s", driver, SDL_GetError());
    if (named.empty()) continue;
    if (!tried.empty()) tried += " or ";
    tried += named;
  }
  if (tried.empty())
    why = untried.empty() ? "no video driver could open a display" : untried;
  else
    why = "no display answered at " + tried + (untried.empty() ? "" : " (" + untried + ")");
  return false;
}

// Xlib as SDL loaded it, on X11 alone: SDL opens the library itself rather than linking it, so
// the game reaches it the same way.
void* LoadedXlib() {
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return nullptr;
  return dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
}

// Xlib ends the process when the X server goes away under the game (exit 1, after a line of its
// own on standard error). The log says why first.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
SetIOErrorHandler setIOErrorHandler = nullptr;
IOErrorHandler previousIOErrorHandler = nullptr;
std::string xDisplay;

int OnDisplayLost(void* display) {
  LogLine("kit: the display went away (DISPLAY=%s); the game ends", xDisplay.c_str());
  if (previousIOErrorHandler) return previousIOErrorHandler(display);
  std::exit(1);
}

void WatchDisplay() {
  void* xlib = LoadedXlib();
  if (!xlib) return;
  setIOErrorHandler = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (!setIOErrorHandler) return;
  const char* display = std::getenv("DISPLAY");
  xDisplay = display ? display : "";
  previousIOErrorHandler = setIOErrorHandler(OnDisplayLost);
}

// Gives Xlib back the handler it had, unless something else has replaced ours meanwhile.
void UnwatchDisplay() {
  if (!setIOErrorHandler) return;
  const IOErrorHandler current = setIOErrorHandler(previousIOErrorHandler);
  if (current != OnDisplayLost) setIOErrorHandler(current);
  setIOErrorHandler = nullptr;
  previousIOErrorHandler = nullptr;
}

// The game shows nothing of its own when the kit cannot start, so the kit says why, in the log and
// in one plain line for whoever started it from a terminal.
void CannotStart(const WindowSettings& settings, const char* reason) {
  LogLine("kit: cannot open the window: %s", reason);
  std::fprintf(stderr, "%s cannot open its window: %s\n", settings.title.c_str(), reason);
  kitcore::ReleaseInstanceLock();
}

// A full screen on X is the window manager's to give. Asked of a server that has none, SDL takes
// the window for as large as the screen while it keeps the size it was made at, and the picture
// would be scaled for a screen the window does not cover. Whoever manages the windows has selected
// SubstructureRedirect on the root window; when no one has, no window manager runs.
bool NoWindowManager() {
#if !defined(SDL_VIDEO_DRIVER_X11)
  return false;
#else
  void* xlib = LoadedXlib();
  if (!xlib) return false;
  using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  const auto getAttributes = reinterpret_cast<GetWindowAttributes>(dlsym(xlib, "XGetWindowAttributes"));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!getAttributes || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes own{}, root{};
  if (!getAttributes(info.info.x11.display, info.info.x11.window, &own) ||
      !getAttributes(info.info.x11.display, own.root, &root))
    return false;
  return (root.all_event_masks & SubstructureRedirectMask) == 0;
#endif
}

// Whether the picture, at the largest whole scale that fits, fills the output to its edges: a
// window does, a full screen of another shape has borders.
bool PictureFillsOutput() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
  return w % kPictureWidth == 0 && h % kPictureHeight == 0 && w / kPictureWidth == h / kPictureHeight;
}
}  // namespace

bool ClaimInstance(const WindowSettings& settings) { return kitcore::AcquireInstanceLock(settings.title); }

bool Start(const WindowSettings& settings) {
  // Without a display SDL would fall back to a driver that draws nowhere, and the game would run
  // unseen until killed. A driver the user names is taken as asked (the tests name the dummy one).
  const bool driverChosen = HasEnv("SDL_VIDEODRIVER");
  if (!driverChosen && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
    CannotStart(settings, "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return false;
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // The pad's own read updates the pads (and finds pads plugged in) once a frame. Left on, every
  // event pump would update them again, polling the system's device monitors four times a frame.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  const Uint32 input = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;
  if (SDL_Init(driverChosen ? input | SDL_INIT_VIDEO : input) != 0) {
    CannotStart(settings, SDL_GetError());
    return false;
  }
  std::string why;
  if (!driverChosen && !StartVideoOnADisplay(why)) {
    SDL_Quit();
    CannotStart(settings, why.c_str());
    return false;
  }
  WatchDisplay();
  // The screen mode of 640x480 shows the picture doubled.
  const int scale = settings.width >= 2 * kPictureWidth ? 2 : 1;
  const int w = scale * kPictureWidth, h = scale * kPictureHeight;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (!settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    const std::string reason = SDL_GetError();
    End();
    CannotStart(settings, reason.c_str());
    return false;
  }
  bool fullScreen = !settings.windowed;
  if (fullScreen && NoWindowManager()) {
    // Shown as the window it really is: SDL is told the size the window has kept.
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, w, h);
    fullScreen = false;
    LogLine("kit: no window manager to make the window full screen; it is a %dx%d window", w, h);
  }
  sdlkit::SetWindowIcon(window);
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer) {
    SDL_RenderSetLogicalSize(renderer, kPictureWidth, kPictureHeight);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    // The picture is always opaque. Given without its alpha, it is copied as it stands, not blended
    // over the clear pixel by pixel, and in the format a window's surface mostly has.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, kPictureWidth,
                                kPictureHeight);
  }
  if (!renderer || !texture) {
    const std::string reason = SDL_GetError();
    End();
    CannotStart(settings, reason.c_str());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    LogLine("kit: video driver %s, renderer %s", SDL_GetCurrentVideoDriver(), info.name);
  SDL_ShowCursor(fullScreen ? SDL_DISABLE : SDL_ENABLE);
  OpenFirstPad();
  closed = false;
  active = true;
  pacer.Restart();
  if (const char* frames = std::getenv("QUORVANE_SMOKE_FRAMES")) smokeFrames = std::atol(frames);
  return true;
}

int Pump() {
  DrainEvents();
  HoldWhileInactive();
  return closed ? -1 : 0;
}

void HoldWhileInactive() {
  if (active || closed) return;
  do {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 50)) HandleEvent(e);
    CloseOnEndSignal();
  } while (!active && !closed);
  // The time spent frozen is not owed to the game as frames to catch up.
  pacer.Restart();
}

void Present(const std::uint32_t* picture) {
  SDL_UpdateTexture(texture, nullptr, picture, kPictureWidth * 4);
  // Only borders need the clear; where there are none, the copy covers every pixel it would clear.
  if (!PictureFillsOutput()) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  if (smokeFrames >= 0 && ++framesShown >= smokeFrames) closed = true;
  // Every frame loop pumps right after the present, so what came meanwhile is seen there.
  pacer.WaitNextTick();
}

int WaitTick() {
  pacer.WaitNextTick();
  DrainEvents();
  return closed ? -1 : 0;
}

// The keys as the last pump left them: every frame loop reads them right after its pump.
bool ReadKeys(std::uint8_t* keys) {
  for (int i = 0; i < 256; ++i) keys[i] = keyDown[i];
  return true;
}

std::uint32_t ReadJoypad() {
  SDL_GameControllerUpdate();
  if (controller) {
    auto axis = [](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(controller, a); };
    auto held = [](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(controller, b) != 0; };
    unsigned directions = 0;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_UP)) directions |= kitcore::dpad::kUp;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) directions |= kitcore::dpad::kRight;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) directions |= kitcore::dpad::kDown;
    if (held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) directions |= kitcore::dpad::kLeft;
    // Buttons 1..10 in the order A, B, X, Y, LB, RB, LT, RT, Start, Back.
    const SDL_GameControllerButton order[] = {SDL_CONTROLLER_BUTTON_A,
                                              SDL_CONTROLLER_BUTTON_B,
                                              SDL_CONTROLLER_BUTTON_X,
                                              SDL_CONTROLLER_BUTTON_Y,
                                              SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                              SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
    std::uint32_t buttons = 0;
    for (int i = 0; i < 6; ++i)
      if (held(order[i])) buttons |= 1u << i;
    if (axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16384) buttons |= 1u << 6;
    if (axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16384) buttons |= 1u << 7;
    if (held(SDL_CONTROLLER_BUTTON_START)) buttons |= 1u << 8;
    if (held(SDL_CONTROLLER_BUTTON_BACK)) buttons |= 1u << 9;
    return kitcore::JoypadBits(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY), buttons, directions);
  }
  if (joystick) {
    int x = SDL_JoystickNumAxes(joystick) > 0 ? SDL_JoystickGetAxis(joystick, 0) : 0;
    int y = SDL_JoystickNumAxes(joystick) > 1 ? SDL_JoystickGetAxis(joystick, 1) : 0;
    std::uint32_t buttons = 0;
    const int n = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < n && i < 24; ++i)
      if (SDL_JoystickGetButton(joystick, i)) buttons |= 1u << i;
    // Most such pads report their D-pad as the first hat switch.
    unsigned directions = 0;
    if (SDL_JoystickNumHats(joystick) > 0) {
      const Uint8 hat = SDL_JoystickGetHat(joystick, 0);
      if (hat & SDL_HAT_UP) directions |= kitcore::dpad::kUp;
      if (hat & SDL_HAT_RIGHT) directions |= kitcore::dpad::kRight;
      if (hat & SDL_HAT_DOWN) directions |= kitcore::dpad::kDown;
      if (hat & SDL_HAT_LEFT) directions |= kitcore::dpad::kLeft;
    }
    return kitcore::JoypadBits(x, y, buttons, directions);
  }
  return 0;
}

bool CanClear() { return texture != nullptr; }

void LocalTime(DateTimeRecord* out) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  *out = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::uint64_t InitialSeed() {
  return static_cast<std::uint64_t>(SDL_GetPerformanceCounter()) ^ static_cast<std::uint64_t>(std::time(nullptr));
}

void End() {
  UnwatchDisplay();
  ClosePad();
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
  kitcore::ReleaseInstanceLock();
}

void Exit(int exitCode) { std::exit(exitCode); }
}  // namespace backend

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only: every library stays mapped until the process ends. On X, closing the
// display unloads Mesa's driver, which keeps two small blocks of its own in its static data to the
// end. Unloaded, the blocks look leaked to LeakSanitizer, allocated at addresses that no library
// answers for any more, so no suppression could name them; kept, they are the driver's, reachable.
extern "C" int dlclose(void*) noexcept { return 0; }
#endif
