#include "simulation/combat.h"

#include "platform/frame.h"
#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/items.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "state/camera.h"
#include "state/run_values.h"

std::int32_t currentEnemyIndex;

namespace {

using world::player;

struct Box {
  double left, top, width, height;
};

// Touching edges count.
bool OverlapInclusive(const Box& a, const Box& b) {
  return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height &&
         b.top <= a.top + a.height;
}
// Touching edges do not count.
bool OverlapStrict(const Box& a, const Box& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

Box BoxOf(const EnemyRecord& e) { return {e.x, e.y, static_cast<double>(e.width), static_cast<double>(e.height)}; }
Box BoxOf(const ShotRecord& s) { return {s.x, s.y, static_cast<double>(s.width), static_cast<double>(s.height)}; }
Box HeroineBox() { return {player.x, player.y, static_cast<double>(player.width), static_cast<double>(player.height)}; }
Box MeleeBox() {
  return {player.x + player.hitBoxLeft, player.y + player.hitBoxTop,
          static_cast<double>(player.hitBoxRight - player.hitBoxLeft),
          static_cast<double>(player.hitBoxBottom - player.hitBoxTop)};
}

// Knocked away from whatever hit her; level centres count as a blow from her right.
void KnockFrom(double sourceCentreX) {
  if (sourceCentreX >= HeroineCentreX()) {
    player.facing = 1;
    player.moveDir = 0;
  } else {
    player.facing = 0;
    player.moveDir = 1;
  }
}

void StartHeroineHurt() {
  player.controlLock = 1;
  player.hurt = 1;
}

bool IsBoss(const EnemyRecord& e) {
  return EnemyIs(e, EnemyKind::Hoarel) || EnemyIs(e, EnemyKind::Vesko) || EnemyIs(e, EnemyKind::Dralune) ||
         EnemyIs(e, EnemyKind::Pyrrin);
}
// The three bosses whose kill ends in a gem fountain.
bool DropsFountain(const EnemyRecord& e) {
  return EnemyIs(e, EnemyKind::Hoarel) || EnemyIs(e, EnemyKind::Vesko) || EnemyIs(e, EnemyKind::Dralune);
}

bool TimeStopped() { return player.timeStopActive == 1; }

struct Point {
  int x, y;
};
Point CentreOf(const EnemyRecord& e) { return {TruncToInt(e.x) + e.width / 2, TruncToInt(e.y) + e.height / 2}; }
Point CentreOf(const ShotRecord& s) { return {TruncToInt(s.x) + s.width / 2, TruncToInt(s.y) + s.height / 2}; }

void Effect(EffectKind kind, Point at) { SpawnEffect(static_cast<int>(kind), at.x, at.y, 0); }
void Gems(int count, ItemKind kind, ItemMode mode, Point at) {
  SpawnItems(count, static_cast<int>(kind), static_cast<int>(mode), at.x, at.y);
}

struct GemDrop {
  int small, mid, big, large;
};

// By EnemyKind value: the fountain of a melee kill, then of a knife kill. The fountains come in
// the order small, mid, big, large, and a count of 0 makes none.
struct KillDrops {
  GemDrop melee, knife;
};
constexpr KillDrops kKillDrops[kEnemyKindCount] = {
    {{5, 0, 0, 0}, {4, 0, 0, 0}},  // Fuzzball
    {{5, 2, 0, 0}, {4, 1, 0, 0}},  // FlyingFairy
    {{4, 0, 0, 0}, {3, 0, 0, 0}},  // WalkingFairy
    {{7, 3, 1, 0}, {6, 2, 1, 0}},  // BigFairy
    {{6, 2, 0, 0}, {4, 1, 0, 0}},  // BucketEnemy
    {{5, 2, 0, 0}, {4, 1, 0, 0}},  // Flower
    {{0, 0, 0, 0}, {0, 0, 0, 0}},  // Hoarel: its fountain instead
    {{5, 2, 0, 0}, {3, 1, 0, 0}},  // Windmill
    {{5, 1, 0, 0}, {2, 1, 0, 0}},  // Fuzzball2
    {{0, 0, 0, 0}, {0, 0, 0, 0}},  // Vesko: its fountain instead
    {{4, 1, 0, 0}, {2, 1, 0, 0}},  // Windmill2
    {{3, 2, 2, 1}, {3, 1, 1, 0}},  // DashingFairy
    {{3, 2, 1, 0}, {3, 1, 0, 0}},  // Flower2
    {{3, 2, 2, 1}, {3, 1, 1, 0}},  // BigFairy2
    {{0, 0, 0, 0}, {0, 0, 0, 0}},  // Dralune: its fountain instead
    {{0, 0, 0, 0}, {0, 0, 0, 0}},  // Bird
    {{0, 0, 0, 0}, {0, 0, 0, 0}},  // Star
    {{0, 0, 0, 0}, {0, 0, 0, 0}},  // Pyrrin
};

void DropGems(const GemDrop& drop, ItemMode mode, Point at) {
  if (drop.small > 0) Gems(drop.small, ItemKind::SmallGem, mode, at);
  if (drop.mid > 0) Gems(drop.mid, ItemKind::MidGem, mode, at);
  if (drop.big > 0) Gems(drop.big, ItemKind::BigGem, mode, at);
  if (drop.large > 0) Gems(drop.large, ItemKind::LargeGem, mode, at);
}

EnemyRecord* CurrentEnemy() {
  if (currentEnemyIndex < 0 || currentEnemyIndex >= kEnemySlots) return nullptr;
  return &world::enemies[currentEnemyIndex];
}

// Step 1: the melee strike.
void MeleeHit(EnemyRecord& e) {
  if (player.hitBoxActive != 1 || e.hurt == 1 || e.dead == 1) return;
  if (!OverlapStrict(MeleeBox(), BoxOf(e))) return;
  const bool star = EnemyIs(e, EnemyKind::Star);
  PlaySoundEffect(star ? sound::kHard : sound::kAttack);
  ++hitStopFrames;
  e.hurt = 1;
  if (EnemyIs(e, EnemyKind::Hoarel) || EnemyIs(e, EnemyKind::Vesko))
    e.hp -= TimeStopped() || player.hurt == 1 ? 5 : 10;
  else if (!star)
    e.hp -= 10;
  e.hurtTimer = 0;
  if (!TimeStopped()) player.timeGauge += 200;
  WaitVerticalBlanks(1);
  if (!star) Effect(EffectKind::SlashBurst, CentreOf(e));
  if (!TimeStopped() && IsBoss(e)) Gems(2, ItemKind::SmallGem, ItemMode::FreeDrop, CentreOf(e));
  if (EnemyIs(e, EnemyKind::WalkingFairy)) {
    if (player.moveDir == 0) e.x -= 3;
    if (player.moveDir == 1) e.x += 3;
  }
}

// Step 2: the knives; true when one hit.
bool KnifeHits(EnemyRecord& e) {
  bool hit = false;
  const int knives = player.knifeCount < 2 ? player.knifeCount : 2;
  for (int k = 0; k < knives; ++k) {
    ShotRecord& knife = player.knives[k];
    if (knife.active != 1 || e.hurt == 1 || e.dead == 1) continue;
    if (!OverlapStrict(BoxOf(knife), BoxOf(e))) continue;
    PlaySoundEffect(sound::kAttack);
    ++hitStopFrames;
    e.hurt = 1;
    if (DropsFountain(e))
      e.hp -= TimeStopped() ? 5 : 10;
    else
      e.hp -= 15;
    e.hurtTimer = 0;
    knife.active = 0;
    Effect(EffectKind::SlashBurst, CentreOf(knife));
    hit = true;
  }
  return hit;
}

// Step 3: the kill, only ever right after a hit in the same call.
void Kill(EnemyRecord& e, bool byKnife) {
  const Point centre = CentreOf(e);
  if (DropsFountain(e)) {
    WaitVerticalBlanks(20);
    Gems(20, ItemKind::SmallGem, ItemMode::FreeDrop, centre);
    Gems(15, ItemKind::MidGem, ItemMode::FreeDrop, centre);
    Gems(10, ItemKind::BigGem, ItemMode::FreeDrop, centre);
    Gems(5, ItemKind::LargeGem, ItemMode::FreeDrop, centre);
    PlaySoundEffect(sound::kBlast2);
  }
  PlaySoundEffect(sound::kKill);
  e.hurtTimer = 0;
  player.timeGauge += 300;
  e.dead = 1;
  if (EnemyIs(e, EnemyKind::Pyrrin)) {
    WaitVerticalBlanks(20);
    PlaySoundEffect(sound::kBlast2);
    Effect(EffectKind::LongFlash, centre);
  }
  Effect(EffectKind::DeathRing, centre);
  if (e.kind >= 0 && e.kind < kEnemyKindCount) {
    const KillDrops& drops = kKillDrops[e.kind];
    if (byKnife)
      DropGems(drops.knife, ItemMode::HomingDrop, centre);
    else
      DropGems(drops.melee, ItemMode::FreeDrop, centre);
  }
}

// The wake window reaches just past the screen; the keep window far beyond it, so an enemy that
// stepped off screen goes on acting for a while.
bool InWakeWindow(const EnemyRecord& e, double cx, double cy) {
  return cx - 48 < e.x && e.x < cx + 336 && cy - 16 < e.y && e.y < cy + 256;
}
bool InKeepWindow(const EnemyRecord& e, double cx, double cy) {
  return cx - 320 < e.x && e.x < cx + 480 && cy - 160 < e.y && e.y < cy + 400;
}

}  // namespace

void UpdateEnemyActivation() {
  const double cx = cameraX;
  const double cy = cameraY;
  const int count = enemyCount < kEnemySlots ? enemyCount : kEnemySlots;
  for (int i = 0; i < count; ++i) {
    EnemyRecord& e = world::enemies[i];
    const bool alive = e.dead != 1;
    if (alive && InWakeWindow(e, cx, cy))
      e.active = 1;
    else if (alive && e.active == 1 && InKeepWindow(e, cx, cy))
      e.active = 1;
    else
      e.active = 0;
    // The stage-3 boss leaves the room in some of its attacks and must come back.
    if (alive && EnemyIs(e, EnemyKind::Dralune)) e.active = 1;
  }
}

void CheckEnemyTouchesPlayer() {
  EnemyRecord* enemy = CurrentEnemy();
  if (!enemy) return;
  const EnemyRecord& e = *enemy;
  if (player.hurt == 1 || e.dead == 1) return;
  if (!OverlapInclusive(HeroineBox(), BoxOf(e))) return;
  const double centre = EnemyCentreX(e);
  KnockFrom(centre);
  StartHeroineHurt();
  int damage = 1;
  if (EnemyIs(e, EnemyKind::Star))
    damage = 8;
  else if (EnemyIs(e, EnemyKind::Dralune))
    damage = centre < HeroineCentreX() || e.state == 6 ? 2 : 1;
  player.hp -= damage;
  player.timeGauge += 1000;
}

void CheckPlayerHitsEnemy() {
  EnemyRecord* enemy = CurrentEnemy();
  if (!enemy) return;
  EnemyRecord& e = *enemy;
  MeleeHit(e);
  const bool byKnife = KnifeHits(e);
  if (e.hp <= 0 && e.dead != 1) Kill(e, byKnife);
}

void CheckShotsHitPlayer() {
  for (ShotRecord& shot : enemyShots) {
    // One hit a pass: the first makes her hurt, and a hurt heroine is not hit.
    if (shot.active != 1 || player.hurt == 1) continue;
    if (!OverlapInclusive(BoxOf(shot), HeroineBox())) continue;
    if (shot.kind == static_cast<std::int32_t>(ShotKind::HomingMissile)) shot.active = 0;
    KnockFrom(shot.x + shot.width / 2);
    player.hp -= shot.damage;
    player.timeGauge += 1000;
    StartHeroineHurt();
  }
}
