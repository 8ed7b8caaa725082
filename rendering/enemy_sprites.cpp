/*
 * Draws each active enemy once a frame from its record. DrawEnemies walks the slots and dispatches
 * by kind, handing the bosses to their own files. Most drawers look the slot up again through
 * EnemySlot and return on null. They wrap their pictures in BeginEnemyLook and EndEnemyLook and
 * choose a frame from state, stateTimer and animTimer. Pictures are placed from the box's centre
 * or top less the camera. They are mirrored unless the heroine, or the motion, lies to the right.
 */
#include "rendering/enemy_sprites.h"

#include "platform/draw.h"
#include "rendering/boss_sprites_12.h"
#include "rendering/boss_sprites_34.h"
#include "rendering/enemy_look.h"
#include "rendering/screen.h"
#include "simulation/enemies.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"

namespace {

using namespace enemy_image;

// Spin steps per frame: pi/10 and pi/20 as floats hold them.
constexpr double kFastSpin = 0.3141592741012573;
constexpr double kSlowSpin = 0.15707963705062866;

// Marks a frame with no picture; as a number outside enemyImages, Draw skips it and the size
// helpers give 0.
constexpr int kNoPicture = -1;

// The five frames a flower kind needs, so both flower kinds share DrawFlowerKind.
struct FlowerLook {
  int stand1, stand2, stand3, shot1, shot2;
};
constexpr FlowerLook kFlowerLook{kFlowerStand1, kFlowerStand2, kFlowerStand3, kFlowerShot1, kFlowerShot2};
constexpr FlowerLook kFlower2Look{kFlower2Stand1, kFlower2Stand2, kFlower2Stand3, kFlower2Shot1, kFlower2Shot2};

using world::player;

// The stored pictures face right.
bool MirroredTowardHeroine(const EnemyRecord& e) { return !(player.x > e.x); }
// Compares centres instead of left edges, which differs from MirroredTowardHeroine when the boxes
// differ in width.
bool MirroredByCentres(const EnemyRecord& e) { return !(HeroineCentreX() > EnemyCentreX(e)); }
// An enemy at rest, with vx 0, counts as facing left.
bool MirroredByVx(const EnemyRecord& e) { return !(e.vx > 0); }

// Returns without drawing when the lookup fails.
void Draw(int left, int top, int n, bool mirrored) {
  const ImageRecord* picture = ImageAt(enemyImages, n);
  if (!picture) return;
  if (mirrored)
    DrawImageMirrored(left, top, picture->handle, 1);
  else
    DrawImage(left, top, picture->handle, 1);
}

// A missing picture has width 0, so its left edge falls on the box's centre.
int CentredLeft(const EnemyRecord& e, int n) {
  return TruncToInt(e.x + e.width / 2 - EnemyPictureWidth(n) / 2 - cameraX);
}
int CentredTop(const EnemyRecord& e, int n) {
  return TruncToInt(e.y + e.height / 2 - EnemyPictureHeight(n) / 2 - cameraY);
}
int AlignedTop(const EnemyRecord& e) { return TruncToInt(e.y - cameraY); }

void DrawCentred(const EnemyRecord& e, int n, bool mirrored) { Draw(CentredLeft(e, n), CentredTop(e, n), n, mirrored); }
void DrawTopAligned(const EnemyRecord& e, int n, bool mirrored) { Draw(CentredLeft(e, n), AlignedTop(e), n, mirrored); }
// Takes the box's centre, not a corner, and turns the picture about it at scale 1.
void DrawSpinning(const EnemyRecord& e, int n, double angle) {
  const ImageRecord* picture = ImageAt(enemyImages, n);
  if (!picture) return;
  DrawImageRotated(TruncToInt(e.x + e.width / 2 - cameraX), TruncToInt(e.y + e.height / 2 - cameraY), 1.0, angle,
                   picture->handle, 1, 0);
}

// Wings behind, body in front, both the same way round.
void DrawFairy(const EnemyRecord& e, int wings, int body, bool mirrored) {
  DrawCentred(e, wings, mirrored);
  DrawCentred(e, body, mirrored);
}

// Period 60 gives first for remainders 0 to 29 and second for 30 to 59; a negative timer leaves a
// remainder of 0 or below and always picks first.
int SwitchEvery(int timer, int period, int first, int second) { return timer % period < period / 2 ? first : second; }

// Spins fast while it charges, slowly otherwise.
void DrawCharger(int index, int picture) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  // At stateTimer 5 in state 1 the angle is 5 times pi/10, about a quarter turn.
  DrawSpinning(*e, picture, e->state == 1 ? e->stateTimer * kFastSpin : e->animTimer * kSlowSpin);
  EndEnemyLook();
}

// The shot frames from halfway through the aim; a dead flower keeps them too.
void DrawFlowerKind(int index, const FlowerLook& look) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  int n;
  // A stateTimer of 45 shows shot1, and 60 or more shows shot2. The standing frames run stand1,
  // stand2 and stand3 for ten frames each, and from animTimer 30 the flower stays on stand2.
  if (e->state == 1 && e->stateTimer > 30)
    n = e->stateTimer < 60 ? look.shot1 : look.shot2;
  else if (e->animTimer < 10)
    n = look.stand1;
  else if (e->animTimer < 20)
    n = look.stand2;
  else if (e->animTimer < 30)
    n = look.stand3;
  else
    n = look.stand2;
  DrawTopAligned(*e, n, MirroredTowardHeroine(*e));
  EndEnemyLook();
}

// One 20-frame stride; the fourth step is the second drawn the other way round.
struct RunFrame {
  int picture;
  bool mirrored;
};
// A stateTimer of 12 gives run3, and 20 or more gives no picture.
RunFrame BucketRunFrame(int stateTimer) {
  if (stateTimer < 5) return {kBucketRun1, false};
  if (stateTimer < 10) return {kBucketRun2, false};
  if (stateTimer < 15) return {kBucketRun3, false};
  if (stateTimer < 20) return {kBucketRun2, true};
  return {kNoPicture, false};
}

}  // namespace

void DrawEnemies() {
  // The cap keeps an enemyCount above kEnemySlots from reading past world::enemies.
  const int count = enemyCount < kEnemySlots ? enemyCount : kEnemySlots;
  for (int i = 0; i < count; ++i) {
    const EnemyRecord& e = world::enemies[i];
    if (e.active != 1) continue;
    switch (static_cast<EnemyKind>(e.kind)) {
      case EnemyKind::Fuzzball: DrawFuzzball(i); break;
      case EnemyKind::FlyingFairy: DrawFlyingFairy(i); break;
      case EnemyKind::WalkingFairy: DrawWalkingFairy(i); break;
      case EnemyKind::BigFairy: DrawBigFairy(i); break;
      case EnemyKind::BucketEnemy: DrawBucketEnemy(i); break;
      case EnemyKind::Flower: DrawFlower(i); break;
      case EnemyKind::Windmill:
      case EnemyKind::Windmill2: DrawWindmill(i); break;
      case EnemyKind::Fuzzball2: DrawFuzzball2(i); break;
      case EnemyKind::DashingFairy: DrawDashingFairy(i); break;
      case EnemyKind::Flower2: DrawFlower2(i); break;
      case EnemyKind::BigFairy2: DrawBigFairy2(i); break;
      case EnemyKind::Bird: DrawBird(i); break;
      case EnemyKind::Star: DrawStar(i); break;
      // The bosses' sprites have files of their own.
      case EnemyKind::Hoarel: DrawStage1Boss(i); break;
      case EnemyKind::Vesko: DrawStage2Boss(i); break;
      case EnemyKind::Dralune: DrawStage3Boss(i); break;
      case EnemyKind::Pyrrin: DrawFinalBoss(i); break;
      default: break;
    }
  }
}

void DrawFuzzball(int index) { DrawCharger(index, kFuzzball); }

void DrawFuzzball2(int index) { DrawCharger(index, kFuzzball2); }

// Slow while it drifts, fast while it stops to fire.
void DrawWindmill(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  // State 1 takes the slow animTimer spin here, the reverse of DrawCharger.
  DrawSpinning(*e, kWindmill, e->state == 1 ? e->animTimer * kSlowSpin : e->stateTimer * kFastSpin);
  EndEnemyLook();
}

namespace {
// The body of a fairy that fires: its wind-up picture, then its release picture while an attack
// runs, else its two standing pictures in turn.
struct FairyPictures {
  int attack1, attack2, stand1, stand2;
};
// With windUp 60 and release 140, stateTimer 30 shows attack1 and 100 shows attack2. From 140 the
// standing pair swaps every 30 frames. A dead fairy never shows an attack frame.
int FairyBody(const EnemyRecord& e, int windUp, int release, FairyPictures p) {
  const bool attacking = e.state == 1 && e.dead != 1;
  if (attacking && e.stateTimer < windUp) return p.attack1;
  if (attacking && e.stateTimer < release) return p.attack2;
  return SwitchEvery(e.animTimer, 60, p.stand1, p.stand2);
}
}  // namespace

void DrawFlyingFairy(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  const int body = FairyBody(*e, 60, 140, {kFairyAttack1, kFairyAttack2, kFairyStand, kFairyStand2});
  // The wings swap every 15 frames, twice as often as the standing body.
  DrawFairy(*e, SwitchEvery(e->animTimer, 30, kFairyWing1, kFairyWing2), body, MirroredTowardHeroine(*e));
  EndEnemyLook();
}

void DrawWalkingFairy(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  const int body =
      e->state == 1 && e->dead != 1 ? kWalkerJump : SwitchEvery(e->animTimer, 40, kWalkerStand, kWalkerStand2);
  DrawFairy(*e, SwitchEvery(e->animTimer, 60, kFairyWing1, kFairyWing2), body, MirroredByVx(*e));
  EndEnemyLook();
}

void DrawBigFairy(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  const bool mirrored = MirroredTowardHeroine(*e);
  // Facing left it holds the wind-up ten frames longer than facing right.
  const int windUp = mirrored ? 40 : 30;
  // Facing right, the release ends at 60; facing left, at 150.
  const int release = mirrored ? 150 : 60;
  const int body = FairyBody(*e, windUp, release, {kBigAttack1, kBigAttack2, kBigStand, kBigStand2});
  DrawFairy(*e, SwitchEvery(e->animTimer, 30, kBigWing1, kBigWing2), body, mirrored);
  EndEnemyLook();
}

void DrawBigFairy2(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  const int body = FairyBody(*e, 60, 150, {kBig2Attack1, kBig2Attack2, kBig2Stand, kBig2Stand2});
  DrawFairy(*e, SwitchEvery(e->animTimer, 30, kBigWing1, kBigWing2), body, MirroredTowardHeroine(*e));
  EndEnemyLook();
}

void DrawBucketEnemy(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  const bool running = e->state == 3 || e->state == 4;
  // Outside states 3 and 4 the frame stays kNoPicture and the trail draws are skipped.
  const RunFrame run = running ? BucketRunFrame(e->stateTimer) : RunFrame{kNoPicture, false};

  // Two fading copies trail the runner; they stay plain even while it flashes.
  if (e->dead != 1) {
    // The copies lag one and two frames of vx behind; with vx 3 they sit 3 and 6 pixels back, at
    // alpha 128 and 64.
    const int sx = CentredLeft(*e, run.picture);
    const int top = CentredTop(*e, run.picture);
    SetBlendMode(1, 64);
    if (running) Draw(TruncToInt(sx - 2 * e->vx), top, run.picture, run.mirrored);
    SetBlendMode(0, 0);
    SetBlendMode(1, 128);
    if (running) Draw(TruncToInt(sx - e->vx), top, run.picture, run.mirrored);
    SetBlendMode(0, 0);
  }

  BeginEnemyLook(*e);
  // A dead bucket in state 1 falls through to the waiting cycle.
  if (e->state == 1 && e->dead != 1) {
    DrawCentred(*e, kBucketFalling, false);
  } else if (e->state == 2) {
    const int t = e->stateTimer;
    // From stateTimer 20 nothing is drawn.
    const int n = t < 5    ? kBucketStanding1
                  : t < 10 ? kBucketStanding2
                  : t < 15 ? kBucketStanding3
                  : t < 20 ? kBucketStanding4
                           : kNoPicture;
    DrawCentred(*e, n, false);
  } else if (running) {
    DrawCentred(*e, run.picture, run.mirrored);
  } else {
    // The cycle runs wait1, wait2, wait1, wait3 for 20 frames each, so animTimer 65 shows wait3.
    const int t = e->animTimer % 80;
    DrawCentred(*e, t < 20 ? kBucketWait1 : t < 40 ? kBucketWait2 : t < 60 ? kBucketWait1 : kBucketWait3, false);
  }
  EndEnemyLook();
}

void DrawFlower(int index) { DrawFlowerKind(index, kFlowerLook); }

void DrawFlower2(int index) { DrawFlowerKind(index, kFlower2Look); }

// The picture stands 20 pixels above the box.
void DrawDashingFairy(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  int n = kNoPicture;
  // Standing turns toward the heroine by centres; the other states face along vx.
  bool mirrored = MirroredByVx(*e);
  switch (e->state) {
    case 0:
      n = kDasherStand;
      mirrored = MirroredByCentres(*e);
      break;
    case 1: n = kDasherDash; break;
    case 2: n = kDasherJump; break;
    case 3: n = kDasherLanding; break;
    default: break;
  }
  if (n != kNoPicture) Draw(CentredLeft(*e, n), TruncToInt(e->y - cameraY - 20), n, mirrored);
  EndEnemyLook();
}

void DrawBird(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  int n;
  // From stateTimer 60 in state 1 the swoop frame shows. Before that the bird flaps every 2
  // frames, and outside state 1 every 4.
  if (e->state == 1 && e->stateTimer >= 60)
    n = kBirdSwoop;
  else if (e->state == 1)
    n = SwitchEvery(e->animTimer, 4, kBird1, kBird2);
  else
    n = SwitchEvery(e->animTimer, 8, kBird1, kBird2);
  DrawTopAligned(*e, n, false);
  EndEnemyLook();
}

void DrawStar(int index) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  BeginEnemyLook(*e);
  DrawTopAligned(*e, SwitchEvery(e->animTimer, 8, kStar1, kStar2), false);
  EndEnemyLook();
}
