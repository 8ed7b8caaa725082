#include "simulation/object_probes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/stage_map.h"

namespace {

constexpr unsigned kWallKinds = CellMask(CellKind::Solid);
constexpr unsigned kFloorKinds = CellMask(CellKind::Solid) | CellMask(CellKind::Platform);
constexpr unsigned kCeilingKinds = CellMask(CellKind::Solid);

// Samples k run over the integers kLo..kHi; sample k examines cell base + trunc(k/10) along a
// row or a column. Rather than visit every sample, visit every cell the samples reach inside
// the grid and count the samples that fall on it, so a huge look-ahead costs no more than the
// map is wide and the result is the same count.
template <typename CellOf>
int CountSamples(std::int64_t base, std::int64_t kLo, std::int64_t kHi, std::int64_t limit, unsigned kinds,
                 CellOf cellOf) {
  std::int64_t oLo = kLo / 10;
  std::int64_t oHi = kHi / 10;
  oLo = std::max(oLo, -base);             // cells before 0 are Empty
  oHi = std::min(oHi, limit - 1 - base);  // and so are cells past the map
  int count = 0;
  for (std::int64_t o = oLo; o <= oHi; ++o) {
    if (!((kinds >> static_cast<unsigned>(cellOf(base + o))) & 1u)) continue;
    // The samples with trunc(k/10) == o: 0 gathers -9..9, others a run of ten.
    const std::int64_t first = o > 0 ? 10 * o : (o < 0 ? 10 * o - 9 : -9);
    const std::int64_t last = o > 0 ? 10 * o + 9 : (o < 0 ? 10 * o : 9);
    count += static_cast<int>(std::min(last, kHi) - std::max(first, kLo) + 1);
  }
  return count;
}

// The largest integer k with k <= bound, kept in a range where the offsets cannot overflow; the
// grid bounds clip the rest anyway.
std::int64_t FloorBound(double bound) {
  constexpr double kReach = 1e12;
  return static_cast<std::int64_t>(std::floor(std::clamp(bound, -kReach, kReach)));
}
std::int64_t CeilBound(double bound) {
  constexpr double kReach = 1e12;
  return static_cast<std::int64_t>(std::ceil(std::clamp(bound, -kReach, kReach)));
}

// A drop loop gives up below the map, and after this many steps in any case.
constexpr int kMaxDropSteps = kGridRows + 64;

}  // namespace

int ProbeWallForObject(double x, double y, double v) {
  const std::int64_t tx = TruncToInt(x);
  const std::int64_t ty = TruncToInt(y);
  if (ty < 0 || ty >= GridHeight()) return 0;
  auto cell = [ty](std::int64_t column) { return GridCell(column, ty); };
  // The first sample is always taken, even when v is not a number.
  if (v >= 0) {
    const std::int64_t kHi = std::max<std::int64_t>(0, FloorBound(10 * v));
    return CountSamples(tx + 1, 0, kHi, GridWidth(), kWallKinds, cell);
  }
  const std::int64_t kLo = v < 0 ? std::min<std::int64_t>(0, CeilBound(10 * v)) : 0;
  return CountSamples(tx - 1, kLo, 0, GridWidth(), kWallKinds, cell);
}

int ProbeFloorForObject(double x, double y, double v) {
  const std::int64_t tx = TruncToInt(x);
  const std::int64_t ty = TruncToInt(y);
  if (tx < 0 || tx >= GridWidth()) return 0;
  auto cell = [tx](std::int64_t row) { return GridCell(tx, row); };
  if (v >= 0) {
    const std::int64_t kHi = std::max<std::int64_t>(-1, FloorBound(10 * v + 1));
    return CountSamples(ty + 1, -1, kHi, GridHeight(), kFloorKinds, cell);
  }
  const std::int64_t kLo = v < 0 ? std::min<std::int64_t>(1, CeilBound(10 * v - 1)) : 1;
  return CountSamples(ty - 1, kLo, 1, GridHeight(), kCeilingKinds, cell);
}

namespace {
// Lowers y a pixel at a time until floorFound says so. Below the map no floor is left: the
// object stops there and goes on falling out of it by its own motion.
template <typename FloorFound>
void DropToFloor(double& y, double probeOffset, FloorFound floorFound) {
  for (int step = 0; step < kMaxDropSteps; ++step) {
    if (floorFound()) return;
    if (TruncToInt(y + probeOffset) > GridHeight()) return;
    y += 1;
  }
}
}  // namespace

void DropEnemyToFloor(int i) {
  if (i < 0 || i >= kEnemySlots) return;
  EnemyRecord& e = world::enemies[i];
  const double s = e.vy > 0 ? 1 : -1;
  DropToFloor(e.y, e.height - 2, [&] { return ProbeFloorForObject(e.x + e.width / 2, e.y + e.height - 2, s) != 0; });
}

void DropShotToFloor(int i) {
  if (i < 0 || i >= kEnemyShotSlots) return;
  ShotRecord& s = enemyShots[i];
  DropToFloor(s.y, -1, [&] { return ProbeFloorForObject(s.x + s.width / 2, s.y - 1, 0) != 0; });
}
