/*
 * Draws and drives the menu frame shared by the menu screens, on top of the platform drawing calls
 * and the global input record. RunCommonMenu calls the other pieces in a fixed order each frame:
 * input, background, pause, cursor, the caller's choose hook, jump, band and items, extra drawing,
 * present, then afterPresent. Colours travel as Rgb and become platform colour values only at each
 * draw call.
 */
#include "shell/menu_look.h"

#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/text.h"
#include "shell/frame_head.h"
#include "state/asset_tables.h"
#include "state/input.h"

namespace menu {
namespace {
unsigned int Colour(Rgb c) { return GetColorValue(c.r, c.g, c.b); }

}  // namespace

void ReadMenuInput() {
  ShiftInputHistory();
  ReadInput();
}

int MoveCursor(int cursor, int itemCount) {
  // With 5 items, down at cursor 4 gives 0, and up at cursor 0 gives 4.
  if (Pressed(input.down, input.downPrev)) cursor = cursor == itemCount - 1 ? 0 : cursor + 1;
  if (Pressed(input.up, input.upPrev)) cursor = cursor == 0 ? itemCount - 1 : cursor - 1;
  return cursor;
}

void DrawBandAndCursor(int bandTop, int bandBottom, int firstRow, int cursor) {
  SetBlendMode(1, 128);
  DrawRectangle(0, bandTop, kPictureWidth, bandBottom, Colour(kBlack), 1);
  // The bar starts 12 rows per item below firstRow: cursor 2 with firstRow 148 covers rows 172 to
  // 184.
  const int barTop = firstRow + kItemSpacing * cursor;
  DrawRectangle(0, barTop, kPictureWidth, barTop + kItemSpacing, Colour(kCursorRed), 1);
  SetBlendMode(0, 0);
}

void DrawColouredText(int x, int y, const char* text, Rgb colour) { DrawPlainText(x, y, text, Colour(colour), 0); }

void DrawShadowedText(int x, int y, const char* text, Rgb colour) {
  // The shadow goes first so that the coloured text is drawn over it.
  DrawColouredText(x + 1, y + 1, text, kBlack);
  DrawColouredText(x, y, text, colour);
}

void DrawItems(int firstRow, std::span<const Item> items) {
  int y = firstRow;
  for (const Item& item : items) {
    DrawShadowedText(kItemX, y, item.text, item.enabled ? kWhite : kGrey);
    y += kItemSpacing;
  }
}

void DrawMenu(int firstRow, int cursor, std::span<const Item> items) {
  DrawBandAndCursor(firstRow, kBandBottom, firstRow, cursor);
  DrawItems(firstRow, items);
}

void DrawTitlePicture(bool dimmed) {
  if (dimmed) SetDrawBrightness(128, 128, 128);
  DrawImage(0, 0, systemImages[system_image::kTitle].handle, 1);
  // Brightness goes back to full so that what is drawn after the picture is not dimmed too.
  if (dimmed) SetDrawBrightness(255, 255, 255);
}

void RunCommonMenu(const CommonMenu& menu) {
  const int count = static_cast<int>(menu.items.size());
  int cursor = 0;
  if (PumpMessages() != 0) return;
  while (BeginFrame()) {
    ReadMenuInput();
    DrawTitlePicture(menu.dimBackground);
    // Pause is checked before the cursor and attack, so a frame that pauses neither moves nor
    // chooses.
    if (Pressed(input.pause, input.pausePrev)) return;
    cursor = MoveCursor(cursor, count);
    // With no choose hook, attack does nothing; Stay keeps the loop running.
    if (Pressed(input.attack, input.attackPrev) && menu.choose && menu.choose(cursor) == Outcome::Return) return;
    // A submenu opened by the attack action reads input itself, so this sees its last read.
    if (menu.jumpReturns && Pressed(input.jump, input.jumpPrev)) return;
    DrawMenu(menu.firstRow, cursor, menu.items);
    if (menu.drawExtra) menu.drawExtra();
    PresentFrame();
    // Called only after the frame is shown, with this frame's input still in place.
    if (menu.afterPresent) menu.afterPresent(cursor);
    if (PumpMessages() != 0) return;
  }
}

}  // namespace menu
