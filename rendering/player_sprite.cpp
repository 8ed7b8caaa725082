#include "rendering/player_sprite.h"

#include <algorithm>

#include "platform/draw.h"
#include "rendering/screen.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"

namespace {

using namespace player_image;

constexpr int kNoFrame = -1;

// A swing: its wind-up frame (timer 1-4), the strike (5), the follow-through drawn with its slash
// (6-15, in drawing order) and the recovery (16 on).
struct Swing {
  int windUp, strike;
  PlayerLayer follow[2];
  int recovery;
};

constexpr int kSlash = 0;  // placeholder alpha, replaced by the fade of the frame
constexpr int kBody = -1;

// Facing right the first swing cuts with 15 and the second with 37; facing left they trade.
constexpr Swing kGroundRight[2] = {
    {kAttack1_1, kAttack1_2, {{kAttack1_3s, kSlash}, {kAttack1_3, kBody}}, kAttack1_4},
    {kAttack1_4, kAttack1_2, {{kAttack1_1, kBody}, {kAttack1_4s, kSlash}}, kAttack1_4},
};
constexpr Swing kGroundLeft[2] = {
    {kAttack1_4, kAttack1_2, {{kAttack1_4s, kSlash}, {kAttack1_1, kBody}}, kAttack1_4},
    {kAttack1_1, kAttack1_2, {{kAttack1_3, kBody}, {kAttack1_3s, kSlash}}, kAttack1_4},
};
constexpr Swing kAir[2] = {
    {kAirAttack1, kAirAttack1_2, {{kAirAttack2_2, kSlash}, {kAirAttack2, kBody}}, kAirAttack3},
    {kAirAttack5Again, kAirAttack5, {{kAirAttack6, kBody}, {kAirAttack6_2, kSlash}}, kAirAttack7},
};

int SwingLayers(const Swing& swing, int t, PlayerLayer out[2]) {
  if (t <= 4) return out[0] = {swing.windUp, kBody}, 1;
  if (t == 5) return out[0] = {swing.strike, kBody}, 1;
  if (t >= 16) return out[0] = {swing.recovery, kBody}, 1;
  // The slash fades from 200 at the sixth frame by 20 a frame.
  const int alpha = TruncToInt((1 - (t - 6) / 10.0) * 200);
  for (int k = 0; k < 2; ++k) {
    out[k] = swing.follow[k];
    if (out[k].fadeAlpha != kBody) out[k].fadeAlpha = alpha;
  }
  return 2;
}

int One(int frame, PlayerLayer out[2]) {
  if (frame == kNoFrame) return 0;
  out[0] = {frame, kBody};
  return 1;
}

int KnifeFrame(int t) {
  if (t <= 9) return kThrow1;
  if (t <= 11) return kThrow2_1;
  if (t <= 13) return kThrow2_2;
  if (t <= 17) return kThrow2_3;
  return kThrow3;
}

int SlideFrame(int t) {
  if (t <= 3) return kRolling1;
  if (t <= 6) return kRolling2;
  if (t <= 10) return kRolling3;
  return kRolling4;
}

// Eight steps of seven frames (the first of six), then nothing.
int WalkFrame(int w) {
  static constexpr int kSteps[8] = {kWalk1, kWalk2, kWalk3, kWalk4, kWalk5, kWalk6, kWalk7, kWalk8Again};
  if (w > 55) return kNoFrame;
  return kSteps[w <= 6 ? 0 : (w - 7) / 7 + 1];
}

// Two frames of four each: the first and second picture of a rise or a fall.
int TwoStep(int anim, int first, int second) {
  if (anim >= 0 && anim <= 3) return first;
  if (anim >= 4 && anim <= 7) return second;
  return kNoFrame;
}

// vy is in tenths of a pixel per frame.
int AirFrame(const PlayerState& p) {
  if (p.vy > 8) return TwoStep(p.fallAnim, kJump2, kJump2_2);
  if (p.vy > 0) return kJump1_2;
  if (p.airJumpsLeft > 0) return TwoStep(p.fallAnim, kJump1, kJump1_3);
  if (p.airJumpsLeft != 0) return kNoFrame;
  // The air jump's spin slows as she rises.
  if (p.vy < -32) return kAirJump1;
  if (p.vy < -24) return kAirJump2;
  if (p.vy < -16) return kAirJump3;
  if (p.vy < -8) return kAirJump4;
  return kJump1_3;
}

int IdleFrame(const PlayerState& p) {
  if (p.headroomStuck == 1) return kRolling4;
  static constexpr int kBreaths[4] = {kStand, kStand2, kStand3, kStand4};
  if (p.idleAnim < 0 || p.idleAnim > 31) return kNoFrame;
  return kBreaths[p.idleAnim / 8];
}

void DrawFrame(const PlayerState& p, int frame) {
  const ImageRecord* image = ImageAt(playerImages, frame);
  if (!image) return;
  const std::int64_t x = std::int64_t{TruncToInt(p.x)} - (image->width - p.width) / 2 - cameraX;
  const std::int64_t y = std::int64_t{TruncToInt(p.y)} + p.height - image->height - cameraY;
  if (p.facing == 1)
    DrawImage(SaturateToInt(x), SaturateToInt(y), image->handle, 1);
  else
    DrawImageMirrored(SaturateToInt(x), SaturateToInt(y), image->handle, 1);
}

void DrawKnifeCopy(const ShotRecord& knife, double x, double y) {
  const int image = projectileImages[projectile_image::kKnife].handle;
  if (knife.vx < 0)
    DrawImageMirrored(TruncToInt(x), TruncToInt(y), image, 1);
  else
    DrawImage(TruncToInt(x), TruncToInt(y), image, 1);
}

void DrawKnives(const PlayerState& p) {
  const int count = std::clamp(p.knifeCount, 0, 2);
  for (int i = 0; i < count; ++i) {
    const ShotRecord& k = p.knives[i];
    if (k.active != 1) continue;
    // A faint copy a quarter of its velocity behind it.
    SetBlendMode(1, 128);
    DrawKnifeCopy(k, k.x - cameraX - k.vx / 4, k.y - cameraY - k.vy / 4);
    SetBlendMode(0, 0);
    DrawKnifeCopy(k, k.x - cameraX, k.y - cameraY);
  }
}

}  // namespace

int ChoosePlayerLayers(const PlayerState& p, PlayerLayer out[2]) {
  if (p.controlLock == 1) return One(kHit, out);
  if (p.groundAttackTimer >= 1) {
    if (p.groundCombo != 0 && p.groundCombo != 1) return 0;
    const Swing* swings = p.facing == 1 ? kGroundRight : kGroundLeft;
    return SwingLayers(swings[p.groundCombo], p.groundAttackTimer, out);
  }
  if (p.airAttackTimer >= 1) {
    if (p.airCombo != 0 && p.airCombo != 1) return 0;
    return SwingLayers(kAir[p.airCombo], p.airAttackTimer, out);
  }
  if (p.knifeTimer >= 1) return One(KnifeFrame(p.knifeTimer), out);
  if (p.slideTimer >= 1) return One(SlideFrame(p.slideTimer), out);
  if (p.airborne == 0 && p.walkAnim > 0) return One(WalkFrame(p.walkAnim), out);
  if (p.airborne == 1) return One(AirFrame(p), out);
  return One(IdleFrame(p), out);
}

void DrawPlayer() {
  const PlayerState& p = world::player;
  if (p.hurt == 1) SetBlendMode(1, 160);
  PlayerLayer layers[2];
  const int count = ChoosePlayerLayers(p, layers);
  for (int k = 0; k < count; ++k) {
    if (layers[k].fadeAlpha == kBody) {
      DrawFrame(p, layers[k].frame);
      continue;
    }
    // Turning blending off after the slash also ends the hurt translucency for this frame.
    SetBlendMode(1, layers[k].fadeAlpha);
    DrawFrame(p, layers[k].frame);
    SetBlendMode(0, 0);
  }
  SetBlendMode(0, 0);
  DrawKnives(p);
}
