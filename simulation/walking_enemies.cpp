#include "simulation/walking_enemies.h"

#include <cmath>

#include "simulation/enemies.h"
#include "simulation/object_probes.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"

namespace {

double MapWidth() { return mapColumns * 16.0; }
double MapHeight() { return mapRows * 16.0; }

// Feet on the floor: the landing sound, a whole-pixel height and the last pixels down.
void Land(int index) {
  EnemyRecord& e = world::enemies[index];
  PlaySoundEffect(sound::kLand);
  e.y = std::trunc(e.y);
  if (e.vy != 0) DropEnemyToFloor(index);
}

bool WallAhead(const EnemyRecord& e, double probeX, double probeY) {
  return ProbeWallForObject(probeX, probeY, e.vx) != 0;
}

bool FloorBelow(const EnemyRecord& e, double probeX) {
  return ProbeFloorForObject(probeX, e.y + e.height - 1, e.vy) != 0;
}

// The walking fairy's and the star's step: a wall turns them round in place.
void WalkOrTurn(EnemyRecord& e) {
  if (WallAhead(e, EnemyCentreX(e), e.y + e.height - 2))
    e.vx = -e.vx;
  else
    e.x += e.vx;
}

// A walker that strays a screen away from the heroine is gone for good.
bool FarFromHeroine(const EnemyRecord& e) {
  const PlayerState& p = world::player;
  return e.x < p.x - 320 || e.x > p.x + 320 || e.y < p.y - 240 || e.y > p.y + 240;
}

bool OutsideMapVertically(double y) { return y < 0 || y > MapHeight(); }
bool OutsideMapHorizontally(double x) { return x < 0 || x > MapWidth(); }

}  // namespace

void UpdateWalkingFairy(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  WalkOrTurn(e);
  if (!FloorBelow(e, EnemyCentreX(e))) {
    e.vy += 0.2;
    e.state = 1;
    e.y += e.vy;
  } else if (e.vy != 0) {
    Land(index);
    e.state = 0;
    e.vy = 0;
  }
  if (OutsideMapHorizontally(e.x) || OutsideMapVertically(e.y) || FarFromHeroine(e)) e.dead = 1;
  e.animTimer = e.animTimer + 1 >= 40 ? 0 : e.animTimer + 1;
}

void UpdateStar(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  if (e.state == 0) {
    // The direction is chosen once; only walls change it later.
    e.vx = EnemyCentreX(e) > HeroineCentreX() ? -1.0 : 1.0;
    e.state = 1;
  }
  WalkOrTurn(e);
  if (!FloorBelow(e, EnemyCentreX(e))) {
    e.vy += 0.2;
    e.state = 1;
    e.y += e.vy;
  } else if (e.vy != 0) {
    Land(index);
    e.vy = -5.0;  // every landing starts the next hop
  }
  if (OutsideMapVertically(e.y) || FarFromHeroine(e)) e.dead = 1;
  e.animTimer = e.animTimer + 1 >= 40 ? 0 : e.animTimer + 1;
}

void UpdateBucketEnemy(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  const PlayerState& p = world::player;
  const double ex = EnemyCentreX(e);
  const double hx = HeroineCentreX();
  e.prevState = e.state;

  // It lets go only when she passes below it.
  if (e.state == 0 && std::fabs(ex - hx) < 90 && p.y > e.y) {
    e.state = 1;
    e.stateTimer = 0;
    e.animTimer = 0;
  }

  if (e.state == 1) {
    ++e.stateTimer;
    e.vy += 0.5;
    if (!FloorBelow(e, EnemyCentreX(e))) {
      e.y += e.vy;
    } else {
      // Two voices of the landing at once: a heavier thud than anyone else's.
      PlaySoundEffect(sound::kLand);
      PlaySoundEffect(sound::kLand);
      e.stateTimer = 0;
      DropEnemyToFloor(index);
      e.vy = 0;
      e.state = 2;
    }
  }

  if (e.state == 2) {
    if (++e.stateTimer >= 20) {
      // Stands up: the box grows upward, its feet stay where they were.
      e.y -= 16;
      e.height = 46;
      e.stateTimer = 0;
      if (hx > ex) {
        e.vx += 0.1;
        e.state = 4;
      } else {
        e.vx -= 0.1;
        e.state = 3;
      }
    }
  }

  if (e.state == 3 || e.state == 4) {
    ++e.stateTimer;
    if (std::fabs(e.vx) < 4) e.vx += e.state == 3 ? -0.1 : 0.1;
    if (e.stateTimer >= 20) e.stateTimer = 0;
    const double cx = EnemyCentreX(e);
    if (WallAhead(e, cx, e.y) || WallAhead(e, cx, e.y + e.height - 2))
      e.vx = -e.vx;
    else
      e.x += e.vx;
    if (e.stateTimer == 10) PlaySoundEffect(sound::kJump);
    if (!FloorBelow(e, EnemyCentreX(e))) {
      e.vy += 0.1;
      e.y += e.vy;
    } else if (e.vy != 0) {
      Land(index);
      e.vy = 0;
    }
  }

  if (OutsideMapHorizontally(EnemyCentreX(e)) || OutsideMapVertically(e.y) || e.y > p.y + 240) e.dead = 1;
  e.animTimer = e.animTimer >= 80 ? 0 : e.animTimer + 1;
}

void UpdateDashingFairy(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  const double ex = EnemyCentreX(e);
  const double hx = HeroineCentreX();
  const double gap = std::fabs(ex - hx);

  // The leading edge meets walls; a wall stops the dash without turning it.
  auto moveAlongFloor = [&e] {
    const double front = e.vx > 0 ? e.x + e.width : e.x;
    if (!WallAhead(e, front, e.y + e.height - 1)) e.x += e.vx;
  };

  switch (e.state) {
    case 0:
      // A hit from afar wakes it as well.
      if (gap < 160 || e.hurt == 1) e.state = 1;
      break;
    case 1:
      if (e.stateTimer == 0) {
        e.vx = ex > hx ? -3 : 3;
        e.vy = 0;
      } else {
        moveAlongFloor();
      }
      if (!FloorBelow(e, EnemyCentreX(e))) {
        e.y += e.vy;
        e.vy += 0.35;
      }
      ++e.stateTimer;
      if (e.stateTimer > 100 || gap < 100) {
        e.state = 2;
        e.stateTimer = 0;
      }
      break;
    case 2:
      if (e.stateTimer == 0)
        e.vy = -7;
      else
        moveAlongFloor();
      if (!FloorBelow(e, EnemyCentreX(e))) {
        e.y += e.vy;
        e.vy += 0.4;
        ++e.stateTimer;
      } else {
        PlaySoundEffect(sound::kImpact);
        PlaySoundEffect(sound::kBlast);
        e.y = std::trunc(e.y);
        if (e.vy != 0) DropEnemyToFloor(index);
        e.vy = 0;
        e.stateTimer = 151;
      }
      if (e.stateTimer >= 150) {
        e.state = 3;
        e.stateTimer = 0;
      }
      break;
    case 3:
      // Only frames on the floor count toward the recovery.
      if (!FloorBelow(e, ex)) {
        e.y += e.vy;
        e.vy += 0.35;
      } else {
        ++e.stateTimer;
      }
      if (e.stateTimer >= 60) {
        e.state = 0;
        e.stateTimer = 0;
      }
      break;
    default: break;
  }

  if (OutsideMapHorizontally(e.x) || OutsideMapVertically(e.y)) e.dead = 1;
}
