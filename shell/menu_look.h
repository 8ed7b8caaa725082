// The look and cursor handling that every menu screen shares: a translucent black band, a red
// cursor bar, items 12 pixels apart with a black shadow, and a cursor that wraps at both ends.
// Screens with their own layout (pause, key configuration, score view) call the pieces; the
// title, start, stage-select and options menus run the whole common frame through RunCommonMenu.
#pragma once
#include <functional>
#include <span>

namespace menu {

inline constexpr int kItemX = 30;
inline constexpr int kItemSpacing = 12;
// Where the band of the title, start, stage-select and options menus ends (excluded).
inline constexpr int kBandBottom = 208;

struct Rgb {
  int r, g, b;
};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kLightGreen{128, 255, 128};
inline constexpr Rgb kCursorRed{200, 0, 0};

struct Item {
  const char* text;
  // A locked item is grey: the cursor reaches it, but choosing it does nothing.
  bool enabled = true;
};

// The head of a menu frame: copy the held flags into the history, then read them afresh, so a
// key held while a menu opens is not a press in its first frame.
void ReadMenuInput();

// Down before up, each wrapping at the ends, on presses only: both together leave the cursor.
int MoveCursor(int cursor, int itemCount);

// The translucent black band from row bandTop to bandBottom (excluded) across the width, and the
// red bar of the item under the cursor, the first item at row firstRow. Leaves blending off.
void DrawBandAndCursor(int bandTop, int bandBottom, int firstRow, int cursor);

// Text in its colour at (x, y).
void DrawColouredText(int x, int y, const char* text, Rgb colour);
// Text drawn black one pixel down and right, then in its colour at (x, y).
void DrawShadowedText(int x, int y, const char* text, Rgb colour);

// Item k at (30, firstRow + 12k), white when it can be chosen, grey when locked.
void DrawItems(int firstRow, std::span<const Item> items);

// Band from firstRow to 208, the cursor bar and the items.
void DrawMenu(int firstRow, int cursor, std::span<const Item> items);

// Draws the title picture at (0, 0) with transparency, dimmed to half brightness when asked.
void DrawTitlePicture(bool dimmed);

enum class Outcome { Stay, Return };

struct CommonMenu {
  int firstRow = 0;
  std::span<const Item> items;
  // The title picture at half brightness behind the menu.
  bool dimBackground = false;
  // Jump pressed goes back.
  bool jumpReturns = true;
  // The action of the item under the cursor when attack is pressed. A submenu runs its whole
  // loop inside this call.
  std::function<Outcome(int cursor)> choose;
  // Drawn after the items in every frame (values, notes).
  std::function<void()> drawExtra;
  // After each present, with the cursor and the frame's input as they stand.
  std::function<void(int cursor)> afterPresent;
};

// The common menu frame: input, background, pause returns, cursor, attack, jump, drawing,
// present. Returns on a choice, a back, pause, or when the frame loop fails.
void RunCommonMenu(const CommonMenu& menu);

}  // namespace menu
