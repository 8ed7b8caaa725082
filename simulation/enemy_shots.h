// The enemy shot pool: every projectile an enemy or a boss fires.
#pragma once
#include <cstdint>

#include "simulation/shot_record.h"

enum class ShotKind : std::int32_t {
  AimedPellet = 0,
  HorizontalOrb = 1,
  LobbedSeed = 2,
  IceWaveLeft = 3,
  TrailBeam = 4,
  IceWaveRight = 5,
  RadialPellet = 6,
  AngledPellet = 7,
  SpikeWaveLeft = 8,
  SpikeWaveRight = 9,
  DelayedBeam = 10,
  BeamSegment = 11,
  BurstSeed = 12,
  SeedFragment = 13,
  WaveBlast = 14,
  SlashWave = 15,
  SpiralCoinCcw = 16,
  SpiralCoinCw = 17,
  HomingMissile = 18,
  FullWidthBeam = 19,
  FullWidthWave = 20,
  FireBallLeft = 21,
  FireBallRight = 22,
  FirePillarLeft = 23,
  FirePillarRight = 24,
  ScatterShot = 25,
  AimingShot = 26,
  BouncingPellet = 27,
  Snowflake = 28,
};

inline constexpr int kShotKindCount = 29;
inline constexpr int kEnemyShotSlots = 1000;

extern ShotRecord enemyShots[kEnemyShotSlots];

// Shots work with pi held to nine digits, as their angles were tuned with it.
inline constexpr double kShotPi = 3.14159265;
inline constexpr double kShotTwoPi = 6.2831853;

inline double DegreesToRadians(double degrees) { return degrees / 180 * kShotPi; }

inline bool ShotIs(const ShotRecord& shot, ShotKind kind) { return shot.kind == static_cast<std::int32_t>(kind); }

// Fires a shot: the kind decides its size, its motion and what the parameter means (a speed, a
// direction in radians, a start angle in degrees, a spacing mode or a drift factor). The point is
// the box's top-left corner for some kinds and its centre for others. Into a full pool nothing
// is made.
void SpawnEnemyShot(ShotKind kind, std::int32_t damage, double x, double y, double parameter);

// The first free entry, zeroed, for a behaviour that writes a shot's fields itself (it must set
// active); nullptr when all entries hold shots.
ShotRecord* TakeFreeEnemyShot();
