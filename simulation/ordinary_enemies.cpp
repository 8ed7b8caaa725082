#include "simulation/ordinary_enemies.h"

#include <cmath>

#include "platform/random.h"
#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"

namespace {

// Where the heroine is, seen from the enemy at the start of its frame.
struct Sight {
  double ex, ey;  // enemy centre
  double hx, hy;  // heroine centre
  double dx, dy;  // enemy centre minus heroine centre
  double d;
};

Sight Look(const EnemyRecord& e) {
  Sight s{};
  s.ex = EnemyCentreX(e);
  s.ey = EnemyCentreY(e);
  s.hx = HeroineCentreX();
  s.hy = HeroineCentreY();
  s.dx = s.ex - s.hx;
  s.dy = s.ey - s.hy;
  s.d = std::sqrt(s.dx * s.dx + s.dy * s.dy);
  return s;
}

// The shared start of the triggered kinds: a trigger during the act changes nothing, and the
// rest always runs out before the enemy can act again.
void Trigger(EnemyRecord& e, bool holds, bool resetsAnim) {
  if (!holds || e.state == 2) return;
  e.state = 1;
  if (e.prevState != 1) {
    e.stateTimer = 0;
    if (resetsAnim) e.animTimer = 0;
  }
}

// Also runs in the frame the rest began, so a rest of length 0 ends at once.
void Rest(EnemyRecord& e, int length) {
  if (e.state != 2) return;
  ++e.stateTimer;
  if (e.stateTimer >= length) {
    e.state = 0;
    e.stateTimer = 0;
  }
}

// Up and back down over 81 frames; from vy 0 it returns to the same height with vy 0.
void ShortBob(EnemyRecord& e) {
  const int t = e.animTimer;
  if (t < 20)
    e.vy -= 0.05;
  else if (t < 40)
    e.vy += 0.05;
  else if (t < 60)
    e.vy += 0.05;
  else if (t < 80)
    e.vy -= 0.05;
  e.y += e.vy;
  e.animTimer = t >= 80 ? 0 : t + 1;
}

// The fairies' slower bob over 181 frames, scaled by factor.
void LongBob(EnemyRecord& e, double factor) {
  const int t = e.animTimer;
  if (t < 45)
    e.vy -= 0.05;
  else if (t < 90)
    e.vy += 0.05;
  else if (t < 135)
    e.vy += 0.05;
  else if (t < 180)
    e.vy -= 0.05;
  e.y += e.vy * factor;
  e.animTimer = t >= 180 ? 0 : t + 1;
}

void CountAnimation(EnemyRecord& e, int last) { e.animTimer = e.animTimer >= last ? 0 : e.animTimer + 1; }

// Fairies and flowers fire from a third of the way down their box.
double MuzzleX(const EnemyRecord& e) { return e.x + e.width / 2; }
double MuzzleY(const EnemyRecord& e) { return e.y + e.height / 3; }

// Straight at the heroine's centre; an enemy already on her centre has no direction and stays.
void Aim(EnemyRecord& e, const Sight& s, double speed) {
  if (s.d > 0) {
    e.vx = -speed * s.dx / s.d;
    e.vy = -speed * s.dy / s.d;
  } else {
    e.vx = 0;
    e.vy = 0;
  }
}

constexpr double kPi = 3.14159265;
constexpr double kTwoPi = 6.2831853;

// Turns the heading 0.02 toward the heroine, but never across the -pi/pi seam.
void Steer(EnemyRecord& e, const Sight& s, double speed) {
  double a = std::atan2(e.vy, e.vx);
  const double b = std::atan2(s.hy - s.ey, s.hx - s.ex);
  const double gap = a - b;
  if (-kPi < gap && gap < kPi) {
    if (b >= a) {
      a += 0.02;
      if (a > kPi) a -= kTwoPi;
    } else {
      a -= 0.02;
      if (a < -kPi) a += kTwoPi;
    }
  }
  e.vx = speed * std::cos(a);
  e.vy = speed * std::sin(a);
  e.y += e.vy;
  e.x += e.vx;
}

// Both fuzzballs: hang still, aim in frame 60, fly until frame 130, rest 40 frames.
void Charge(int index, double range, double speed, bool steers) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  e.prevState = e.state;
  const Sight s = Look(e);
  Trigger(e, s.d < range, true);
  if (e.state == 1) {
    const int t = ++e.stateTimer;
    if (t == 60) Aim(e, s, speed);
    if (steers) {
      if (t >= 60 && t <= 129) Steer(e, s, speed);
    } else if (t >= 61 && t <= 129) {
      e.x += e.vx;
      e.y += e.vy;
    }
    if (t >= 130) {
      e.state = 2;
      e.stateTimer = 0;
      e.vx = 0;
      e.vy = 0;
    }
  }
  Rest(e, 40);
  if (e.state == 0 || e.state == 2) ShortBob(e);
}

void Fire(ShotKind kind, int damage, const EnemyRecord& e, double parameter) {
  SpawnEnemyShot(kind, damage, MuzzleX(e), MuzzleY(e), parameter);
}

// Both flowers: aim, lob one seed at frame 60, end the act at 90, rest.
void Lob(int index, ShotKind seed, int damage, int restLength) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  e.prevState = e.state;
  const Sight s = Look(e);
  Trigger(e, s.d < 200, false);
  if (e.state == 1) {
    const int t = ++e.stateTimer;
    if (t == 60) {
      PlaySoundEffect(sound::kShot);
      Fire(seed, damage, e, 5.0);
    }
    if (t >= 90) {
      e.state = 2;
      e.stateTimer = 0;
    }
  }
  Rest(e, restLength);
  CountAnimation(e, 40);
}

// The windmills' angles use pi as a float holds it.
constexpr double kPiFloat = 3.1415927410125732;
constexpr double kThirdTurnFloat = 2.094395160675049;

double MapWidth() { return mapColumns * 16.0; }

}  // namespace

void UpdateFuzzball(int index) { Charge(index, 200, 2.0, false); }

void UpdateFuzzball2(int index) { Charge(index, 300, 2.5, true); }

void UpdateBird(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  e.prevState = e.state;
  const Sight s = Look(e);
  Trigger(e, std::fabs(s.ex - s.hx) < 160, true);
  if (e.state == 1) {
    const int t = ++e.stateTimer;
    if (t == 60) {
      e.vx = s.hx >= s.ex ? 4 : -4;
      e.vy = 3.5;
    } else if (t > 60) {
      e.y += e.vy;
      e.x += e.vx;
      e.vy -= 0.08;
    }
  }
  if (e.state == 0 || e.state == 1) ShortBob(e);
}

void UpdateFlyingFairy(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  e.prevState = e.state;
  const Sight s = Look(e);
  Trigger(e, s.d < 2000, false);
  if (e.state == 1) {
    const int t = ++e.stateTimer;
    if (t == 60 || t == 90) {
      PlaySoundEffect(sound::kShot);
      Fire(ShotKind::AimedPellet, 1, e, 2.0);
    }
    if (t >= 150) {
      e.state = 2;
      e.stateTimer = 0;
    }
  }
  Rest(e, 120);
  LongBob(e, e.state == 1 ? 0.25 : 0.5);
}

void UpdateBigFairy(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  e.prevState = e.state;
  const Sight s = Look(e);
  Trigger(e, s.d < 250, false);
  if (e.state == 1) {
    const int t = ++e.stateTimer;
    if (t == 30) {
      PlaySoundEffect(sound::kShot2);
      Fire(ShotKind::HorizontalOrb, 1, e, 2.0);
    }
    if (t >= 60) {
      e.state = 2;
      e.stateTimer = 0;
    }
  }
  Rest(e, 0);
  LongBob(e, 0.4);
}

void UpdateBigFairy2(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  e.prevState = e.state;
  const Sight s = Look(e);
  Trigger(e, s.d < 200, false);
  if (e.state == 1) {
    // The timer is tested before it counts, so the haze comes in the trigger's own frame.
    if (e.stateTimer == 0) {
      PlaySoundEffect(sound::kCharge);
      SpawnEffect(static_cast<int>(EffectKind::ChargeHaze), TruncToInt(s.ex), TruncToInt(s.ey), 0);
    }
    if (e.stateTimer == 60) {
      PlaySoundEffect(sound::kWave);
      Fire(ShotKind::WaveBlast, 1, e, 0);
    }
    if (++e.stateTimer >= 120) {
      e.state = 2;
      e.stateTimer = 0;
    }
  }
  Rest(e, 60);
  CountAnimation(e, 180);
}

void UpdateFlower(int index) { Lob(index, ShotKind::LobbedSeed, 1, 40); }

void UpdateFlower2(int index) { Lob(index, ShotKind::BurstSeed, 2, 90); }

void UpdateWindmill(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  if (e.state == 0) {
    e.vx = -2.0;
    e.state = 1;
  }
  if (e.state == 1) {
    ++e.stateTimer;
    const double next = e.x + e.vx;
    // It never crosses the map's edge: it stops there and is gone.
    if (next > 0 && next < MapWidth())
      e.x = next;
    else
      e.dead = 1;
    if (e.stateTimer >= 60) {
      e.state = 2;
      e.stateTimer = 0;
    }
  }
  if (e.state == 2) {
    if (++e.stateTimer >= 20) {
      const double a = RandomUpTo(120) * kPiFloat / 180;
      const double cx = EnemyCentreX(e);
      const double cy = EnemyCentreY(e);
      SpawnEnemyShot(ShotKind::RadialPellet, 1, cx, cy, a);
      SpawnEnemyShot(ShotKind::RadialPellet, 1, cx, cy, a - kThirdTurnFloat);
      SpawnEnemyShot(ShotKind::RadialPellet, 1, cx, cy, a + kThirdTurnFloat);
      e.state = 0;
      e.stateTimer = 0;
    }
  }
  CountAnimation(e, 80);
}

void UpdateWindmill2(int index) {
  EnemyRecord* slot = EnemySlot(index);
  if (!slot) return;
  EnemyRecord& e = *slot;
  if (e.state == 0) {
    // Drifts left, except near the map's left edge, where it turns back into the map.
    if (e.x > 80)
      e.vx = -1.5;
    else
      e.vx = e.x + 80 > MapWidth() ? -1.5 : 1.5;
    e.state = 1;
  }
  if (e.state == 1) {
    ++e.stateTimer;
    const double next = e.x + e.vx;
    if (next > 0 && next < MapWidth()) e.x = next;
    if (e.stateTimer >= 40) {
      e.state = 2;
      e.stateTimer = 0;
    }
  }
  if (e.state == 2) {
    ++e.stateTimer;
    if (e.stateTimer == 10) {
      const double a = RandomUpTo(180) * kPiFloat / 180;
      const double cx = EnemyCentreX(e);
      const double cy = EnemyCentreY(e);
      SpawnEnemyShot(ShotKind::RadialPellet, 1, cx, cy, a);
      SpawnEnemyShot(ShotKind::RadialPellet, 1, cx, cy, a - kPiFloat);
    }
    if (e.stateTimer >= 20) {
      e.state = 0;
      e.stateTimer = 0;
    }
  }
  CountAnimation(e, 80);
}
