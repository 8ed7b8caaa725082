#include "shell/key_config.h"

#include <array>

#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/text.h"
#include "shell/frame_head.h"
#include "shell/menu_look.h"
#include "shell/save.h"
#include "shell/scenes.h"
#include "state/input.h"

namespace {
constexpr int kFirstRow = 84;
constexpr int kValueX = 170;
constexpr int kButtons = 10;
constexpr int kActions = 5;
enum Row { kResetRow = 5, kSaveRow = 6, kDiscardRow = 7, kRowCount = 8 };

constexpr const char* kLabels[kRowCount] = {
    "決定,攻撃",        "キャンセル,ジャンプ",  "飛び道具",         "特殊能力", "スタート,ポーズ",
    "デフォルトに戻す", "変更をセーブして戻る", "変更しないで戻る",
};

// Button n is bit 3 + n of the joypad word.
constexpr int ButtonMask(int button) { return 0x10 << (button - 1); }

// Binds while button n is the only thing held on the pad: a direction or a second button with it
// binds nothing. Runs in every frame the cursor rests on the row, with no wait for a release.
void ScanBinding(int& copy) {
  for (int button = 1; button <= kButtons; ++button)
    if (ReadJoypadBits(1) == ButtonMask(button)) copy = ButtonMask(button);
}

int RowTop(int row) { return kFirstRow + menu::kItemSpacing * row; }
}  // namespace

std::string PadBindingText(int mask) {
  for (int button = 1; button <= kButtons; ++button)
    if (mask == ButtonMask(button)) return std::to_string(button);
  return "？";
}

void RunKeyConfigMenu() {
  std::array<int*, kActions> live{&padMaskAttack, &padMaskJump, &padMaskProjectile, &padMaskSpecial, &padMaskPause};
  std::array<int, kActions> copies{};
  for (int i = 0; i < kActions; ++i) copies[i] = *live[i];
  int cursor = 0;
  if (PumpMessages() != 0) return;
  while (BeginFrame()) {
    menu::ReadMenuInput();
    // Pause is not looked at: the screen is left only through its last two rows.
    cursor = menu::MoveCursor(cursor, kRowCount);
    menu::DrawTitlePicture(false);
    menu::DrawBandAndCursor(72, 180, kFirstRow, cursor);
    menu::DrawShadowedText(20, 72, "キーコンフィグ", menu::kLightGreen);
    const bool attackPressed = Pressed(input.attack, input.attackPrev);
    for (int row = 0; row < kRowCount; ++row) {
      menu::DrawShadowedText(menu::kItemX, RowTop(row), kLabels[row], menu::kWhite);
      if (row != cursor) continue;
      if (row < kActions) {
        ScanBinding(copies[row]);
      } else if (attackPressed && row == kResetRow) {
        // The jump binding stays as it is.
        copies[0] = kDefaultPadMaskAttack;
        copies[2] = kDefaultPadMaskProjectile;
        copies[3] = kDefaultPadMaskSpecial;
        copies[4] = kDefaultPadMaskPause;
      } else if (attackPressed && row == kSaveRow) {
        for (int i = 0; i < kActions; ++i) *live[i] = copies[i];
        WriteSaveData();
        return;
      } else if (attackPressed && row == kDiscardRow) {
        return;
      }
    }
    const unsigned int white = GetColorValue(255, 255, 255);
    for (int i = 0; i < kActions; ++i) DrawPlainText(kValueX, RowTop(i), PadBindingText(copies[i]).c_str(), white, 0);
    PresentFrame();
    if (PumpMessages() != 0) return;
  }
}
