#include "rendering/boss_sprites_12.h"

#include <cstdlib>

#include "rendering/enemy_look.h"
#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/stage1_boss.h"
#include "simulation/stage2_boss.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"

namespace {

using namespace enemy_image;

// The stage-2 boss's pictures stand this far above its box.
constexpr int kStage2Raise = 10;

// The stored pictures face right.
bool MirroredToward(const EnemyRecord& e) { return !HeroineRightOfBoss(e); }
bool MirroredByVx(const EnemyRecord& e) { return !(e.vx > 0); }

BossLook Look(int picture, bool mirrored, int centreOn = BossLook::kNoPicture) {
  BossLook look;
  look.picture = picture;
  look.mirrored = mirrored;
  look.centreOn = centreOn;
  return look;
}

// The two-frame loops run on the 25-step animation counter, both centred on the first stand.
BossLook IdleLoop(const EnemyRecord& e, bool mirrored) {
  return Look(e.animTimer % 24 < 12 ? kHoarelStand1 : kHoarelStand2, mirrored, kHoarelStand1);
}
BossLook ShotLoop(const EnemyRecord& e, bool mirrored) {
  return Look(e.animTimer % 24 < 12 ? kHoarelShot1 : kHoarelShot2, mirrored, kHoarelStand1);
}

// The raised arm: standing until windUp, five frames of wind-up, the throw until hold, the held
// arm until turn, then ten frames turned away before the idle faces her again. The ice wave and
// the boss-rush fades run it on their own timings.
BossLook ThrowPose(const EnemyRecord& e, int t, int windUp, int hold, int turn) {
  const bool toward = MirroredToward(e);
  if (t < windUp) return Look(kHoarelStand1, toward);
  if (t < windUp + 5) return Look(kHoarelShot2_0, toward);
  if (t < hold) return Look(kHoarelShot2_1, toward);
  if (t < turn) return Look(kHoarelShot2_2, toward);
  if (t < turn + 5) return Look(kHoarelShot2_0, !toward);
  if (t < turn + 10) return Look(kHoarelStand1, !toward, kHoarelShot2_0);
  return IdleLoop(e, toward);
}

// Between two timers the shot loop, before and after the idle loop.
BossLook ShotLoopBetween(const EnemyRecord& e, int from, int until) {
  const bool toward = MirroredToward(e);
  const int t = e.stateTimer;
  return t >= from && t < until ? ShotLoop(e, toward) : IdleLoop(e, toward);
}

BossLook Kaiten(int t, const EnemyRecord& e) {
  const bool byVx = MirroredByVx(e);
  if (t <= 0) return Look(kVeskoKaiten1, byVx);
  if (t == 1) return Look(kVeskoKaiten1_5, byVx);
  if (t <= 3) return Look(kVeskoKaiten2, byVx, kVeskoKaiten1);
  if (t <= 5) return Look(kVeskoKaiten1_5, !byVx);
  if (t <= 7) return Look(kVeskoKaiten3, byVx);
  if (t <= 9) return Look(kVeskoKaiten3_5, byVx);
  if (t <= 11) return Look(kVeskoKaiten4, byVx);
  return Look(kVeskoJump1, byVx);
}

BossLook Dive(int t, const EnemyRecord& e) {
  const bool byVx = MirroredByVx(e);
  if (t < 2) return Look(kVeskoKaiten4, byVx);
  if (t < 4) return Look(kVeskoKaiten3_5, byVx);
  if (t < 8) return Look(kVeskoKaiten3, byVx);
  if (t < 10) return Look(kVeskoKaiten1_5, !byVx);
  return Look(kVeskoFall, byVx, kVeskoKaiten2);
}

// Screen x: the box's centre less half the centring picture's width.
int LeftOf(const EnemyRecord& e, const BossLook& look) {
  const int centring = look.centreOn != BossLook::kNoPicture ? look.centreOn : look.picture;
  return TruncToInt(e.x + e.width / 2 - EnemyPictureWidth(centring) / 2 - cameraX);
}

void DrawBoss(int index, BossLook (*choose)(const EnemyRecord&), int raise) {
  const EnemyRecord* e = EnemySlot(index);
  if (!e) return;
  const BossLook look = choose(*e);
  BeginBossLook(*e, look);
  DrawBossLook(look, LeftOf(*e, look), TruncToInt(e->y - cameraY - raise));
  EndEnemyLook();
}

}  // namespace

BossLook ChooseStage1BossLook(const EnemyRecord& e) {
  using S = Stage1BossState;
  const int t = e.stateTimer;
  const bool toward = MirroredToward(e);
  switch (static_cast<S>(e.state)) {
    case S::Idle: return IdleLoop(e, toward);
    case S::IceWave: return ThrowPose(e, t, 15, 23, 40);
    case S::SnowJump:
      if (t < 50) return Look(kHoarelJump, toward, kHoarelStand1);
      return ShotLoopBetween(e, 50, 110);
    case S::OrbVolley:
    case S::SnowBurst: return ShotLoopBetween(e, 10, 230);
    case S::Rush: {
      const bool byVx = MirroredByVx(e);
      if (t < 30) return Look(kHoarelTossin0, byVx);
      if (t < 100) return Look(kHoarelTossin1, byVx);
      if (t < 106) return Look(kHoarelTossin2, byVx);
      return IdleLoop(e, byVx);
    }
    case S::FadeOut:
    case S::FadeIn: {
      BossLook look = ThrowPose(e, t, 2, 10, 15);
      // Out where it stands, in where it reappears; the blend clamps the alphas to 0..255.
      look.ownAlpha =
          e.state == static_cast<int>(S::FadeOut) ? TruncToInt((20 - t) / 20.0 * 255) : TruncToInt(t / 10.0 * 255);
      return look;
    }
    default: return BossLook{};
  }
}

BossLook ChooseStage2BossLook(const EnemyRecord& e) {
  using S = Stage2BossState;
  const int t = e.stateTimer;
  const bool byVx = MirroredByVx(e);
  switch (static_cast<S>(e.state)) {
    case S::Idle:
      // After the dive leap or the sky drop it stands as stored, whichever side she is on.
      if (bossLastPick == 1 || bossLastPick == 3) return Look(kVeskoStand3, false);
      return Look(kVeskoStand1, MirroredToward(e));
    case S::Leap:
    case S::DiveLeap:
    case S::WallLeap: return Look(std::abs(TruncToInt(e.vx)) <= 1 ? kVeskoJump3 : kVeskoJump1, byVx);
    case S::BeamHop:
    case S::FanHop:
    case S::SecondLeap: return Look(t < 20 ? kVeskoStand2 : kVeskoJump1, byVx);
    case S::SkyRise: {
      BossLook look = Look(kVeskoJump2, false);
      look.ownAlpha = TruncToInt((1 - t / 10.0) * 255);
      return look;
    }
    case S::Dive: return Dive(t, e);
    case S::FanShot:
    case S::ThreeWayShot: return Kaiten(t, e);
    case S::SkyDrop: {
      BossLook look = Look(kVeskoFall, false);
      // Unseen through the wait, until the drop gives it speed.
      if (e.vy == 0) look.ownAlpha = 0;
      return look;
    }
    case S::RecoveryHop: return Look(kVeskoJump1, byVx, kVeskoStand3);
    default: return BossLook{};
  }
}

void DrawStage1Boss(int index) { DrawBoss(index, ChooseStage1BossLook, 0); }
void DrawStage2Boss(int index) { DrawBoss(index, ChooseStage2BossLook, kStage2Raise); }
