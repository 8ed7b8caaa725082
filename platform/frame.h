// The kit's window and frame services: the window, the picture's presentation at 60 Hz,
// the message pump with its inactive freeze, and counted waits.
#pragma once

// Settings taken before StartKit; each returns 0 and is ignored by the game.
int SetWindowIconId(int id);
int ChangeWindowMode(int windowed);
int SetScreenMode(int width, int height, int bitsPerPixel, int refreshRate);
int SetSmallScreenEmulation(int on);
int SetWindowTitle(const char* title);

// Makes sure no other copy runs in this folder or for this user (the lock is named after the
// caption SetWindowTitle gave): 0, or -1 after saying so on standard error. StartKit claims it too; a game that reads
// its files before StartKit claims it first, so a refused copy leaves the running copy's files alone.
int ClaimSingleInstance();
// 0, or -1 when the window or the picture cannot be made or another copy runs.
int StartKit();
int SelectDrawTarget(int target);

// 0 to go on, -1 once the window has been closed. Holds while the window is inactive.
int PumpMessages();
// Makes the whole picture black. 0, non-zero on failure.
int ClearDrawTarget(int area);
// Shows the picture and waits for the next display refresh (a tick of the 60 Hz clock).
int PresentFrame();
// Waits n display refreshes; n of 0 waits for the next tick to begin, negative returns at once.
int WaitVerticalBlanks(int n);
int EndKit();

// From here on Ctrl+C (SIGINT), SIGTERM and a closed terminal (SIGHUP) end the game as a closed
// window does, at the next message pump, even one that comes after the signal; a signal its
// starter asked to ignore (nohup) stays ignored. Called first thing, before any file is opened.
void CatchEndSignals();

// Shuts the kit down and ends the process with the given exit code.
[[noreturn]] void EndProcess(int exitCode);
