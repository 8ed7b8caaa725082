/*
 * Maps the stage-3 boss's and the final boss's state and stateTimer to a BossLook each frame, then
 * draws it. Each Draw function fetches the slot, chooses a look, lets BeginBossLook apply the
 * common enemy look and then any fade of the boss's own, draws at a spot worked out from the box
 * and the camera, and ends with EndEnemyLook. The stage-1 and stage-2 drawing also calls
 * BeginBossLook and DrawBossLook.
 */
#include "rendering/boss_sprites_34.h"

#include "platform/draw.h"
#include "platform/frame.h"
#include "rendering/enemy_look.h"
#include "rendering/screen.h"
#include "simulation/enemies.h"
#include "simulation/final_boss.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"

namespace {

using namespace enemy_image;

// How far above the box's top the final boss's frames begin: standing and dashing frames are
// short, the flying and striking ones tall.
constexpr int kLowFrame = 20;
constexpr int kTallFrame = 40;

// The stored pictures face right.
bool MirroredByVx(const EnemyRecord& e) { return !(e.vx > 0); }
// At rest (vx 0) this and MirroredByVx both mirror the picture.
bool MirroredAgainstVx(const EnemyRecord& e) { return !(e.vx < 0); }
// When the two centres are equal, the picture is mirrored.
bool MirroredTowardHeroine(const EnemyRecord& e) { return !(HeroineCentreX() > EnemyCentreX(e)); }

// The last frame of a walk shows the second step.
int Walk(int t) { return t < 19 ? kDraluneWalk : kDraluneWalk2; }

}  // namespace

// When ImageAt finds no record for the look's picture, nothing is drawn.
void DrawBossLook(const BossLook& look, int left, int top) {
  const ImageRecord* picture = ImageAt(enemyImages, look.picture);
  if (!picture) return;
  if (look.mirrored)
    DrawImageMirrored(left, top, picture->handle, 1);
  else
    DrawImage(left, top, picture->handle, 1);
}

void BeginBossLook(const EnemyRecord& e, const BossLook& look) {
  BeginEnemyLook(e);
  // This is set after BeginEnemyLook, so the boss's own alpha overrides whatever blend the common
  // look left.
  if (look.ownAlpha != BossLook::kNoOwnBlend) SetBlendMode(1, look.ownAlpha);
}

BossLook ChooseStage3BossLook(const EnemyRecord& e) {
  const int t = e.stateTimer;
  BossLook look;
  switch (e.state) {
    case 0: look.picture = kDraluneStand; break;
    case 1: look.picture = Walk(t); break;
    case 2:
      // Worked: t 24 shows Slash1, 25..30 Slash2, 31..32 Slash3, and 33 on Slash4.
      look.picture = t < 25 ? kDraluneSlash1 : t <= 30 ? kDraluneSlash2 : t <= 32 ? kDraluneSlash3 : kDraluneSlash4;
      break;
    // Only the single frame t == 29 shows Shot2.
    case 3: look.picture = t < 29 ? kDraluneStand : t == 29 ? kDraluneShot2 : kDraluneShot; break;
    case 5: look.picture = kDraluneWalk; break;
    case 6: look.picture = kDraluneSlash1; break;
    case 7: look.picture = t < 6 ? kDraluneSlash2 : t <= 7 ? kDraluneSlash3 : kDraluneSlash4; break;
    case 8:
      // Fades out as it steps back...
      look.picture = Walk(t);
      // Worked: t 0 gives 255, t 10 gives 127 (127.5 truncated), and t 20 gives 0; past 20 it goes
      // negative, and the blend clamps that to 0.
      look.ownAlpha = TruncToInt((20 - t) / 20.0 * 255);
      break;
    case 9:
      // ...and in over the glide's first ten frames; past 255 the blend clamps it opaque.
      look.picture = Walk(t);
      look.ownAlpha = TruncToInt(t / 10.0 * 255);
      break;
    default: break;  // the teleport shows nothing
  }
  // Facing is set after the switch, so every state, the empty default included, faces by vx.
  look.mirrored = MirroredByVx(e);
  return look;
}

BossLook ChooseFinalBossLook(const EnemyRecord& e) {
  const int t = e.stateTimer;
  BossLook look;
  // This is the default facing; states 0, 7 and 9 replace it.
  look.mirrored = MirroredByVx(e);
  switch (e.state) {
    case 0:
      look.picture = FinalBossInAir() ? kPyrrinFly : kPyrrinStand1;
      look.raise = FinalBossInAir() ? kTallFrame : kLowFrame;
      look.mirrored = MirroredTowardHeroine(e);
      break;
    // Braced fields follow declaration order: picture, mirrored, ownAlpha, raise. centreOn keeps
    // kNoPicture.
    case 1: look = {t < 30 ? kPyrrinDash : kPyrrinShot, look.mirrored, BossLook::kNoOwnBlend, kLowFrame}; break;
    case 2: look = {t < 30 ? kPyrrinSlash1 : kPyrrinSlash2, look.mirrored, BossLook::kNoOwnBlend, kTallFrame}; break;
    case 3: look = {kPyrrinDash, look.mirrored, BossLook::kNoOwnBlend, kLowFrame}; break;
    case 4: look = {kPyrrinRakka, look.mirrored, BossLook::kNoOwnBlend, kTallFrame}; break;
    case 5: look = {kPyrrinTyakuti, look.mirrored, BossLook::kNoOwnBlend, kTallFrame}; break;
    case 6: look = {t < 20 ? kPyrrinStand1 : kPyrrinDash, look.mirrored, BossLook::kNoOwnBlend, kLowFrame}; break;
    // Drifting away from her, it looks back at her.
    case 7:
      look = {t < 10 ? kPyrrinFly : kPyrrinFlyShot2, MirroredAgainstVx(e), BossLook::kNoOwnBlend, kTallFrame};
      break;
    case 8: look = {kPyrrinDash, look.mirrored, BossLook::kNoOwnBlend, kLowFrame}; break;
    case 9: {
      const int n = t < 10 ? kPyrrinFly : t < 20 ? kPyrrinFlyShot1 : t < 30 ? kPyrrinFlyShot2 : kPyrrinFlyShot3;
      look = {n, MirroredAgainstVx(e), BossLook::kNoOwnBlend, kTallFrame};
      break;
    }
    // The raise keeps the 0 that BossLook starts with.
    default: look.picture = BossLook::kNoPicture; break;
  }
  return look;
}

void DrawStage3Boss(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  const BossLook look = ChooseStage3BossLook(*e);
  BeginBossLook(*e, look);
  // Centred on the box, standing on its bottom.
  DrawBossLook(look, TruncToInt(e->x + e->width / 2 - EnemyPictureWidth(look.picture) / 2 - cameraX),
               TruncToInt(e->y + e->height - EnemyPictureHeight(look.picture) - cameraY));
  // This waits before EndEnemyLook, so the boss's blend is still set through the wait.
  WaitVerticalBlanks(1);
  EndEnemyLook();
}

void DrawFinalBoss(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  const BossLook look = ChooseFinalBossLook(*e);
  BeginBossLook(*e, look);
  // The top sits look.raise pixels above the box's top, whereas stage 3 stands the picture on the
  // box's bottom.
  DrawBossLook(look, TruncToInt(e->x + e->width / 2 - EnemyPictureWidth(look.picture) / 2 - cameraX),
               TruncToInt(e->y - cameraY - look.raise));
  EndEnemyLook();
}
