// The nine held input flags, their previous copies, and the joypad bindings.
#pragma once
#include <cstdint>

struct InputState {
  int up, down, right, left, attack, jump, projectile, special, pause;
  int upPrev, downPrev, rightPrev, leftPrev, attackPrev, jumpPrev, projectilePrev, specialPrev, pausePrev;
};

// Filled at the head of every frame by ReadKeyboardState, by DirectInput key code.
extern std::uint8_t keyStates[256];
extern InputState input;

// Joypad bits bound to the five actions; live copies of the save record's first five words.
extern int padMaskAttack, padMaskJump, padMaskProjectile, padMaskSpecial, padMaskPause;

inline constexpr int kDefaultPadMaskAttack = 0x40;
inline constexpr int kDefaultPadMaskJump = 0x10;
inline constexpr int kDefaultPadMaskProjectile = 0x20;
inline constexpr int kDefaultPadMaskSpecial = 0x80;
inline constexpr int kDefaultPadMaskPause = 0x1000;

// Sets the held flags from joypad 1 and keyStates; the previous copies are left alone.
void ReadInput();
// Copies every held flag into its previous copy.
void ShiftInputHistory();

// Held now and not at the previous read.
inline bool Pressed(int held, int previous) { return held && !previous; }
