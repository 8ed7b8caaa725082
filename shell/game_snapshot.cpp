#include "shell/game_snapshot.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/draw.h"
#include "platform/random.h"
#include "rendering/enemy_shot_sprites.h"
#include "rendering/particles.h"
#include "rendering/stage_background.h"
#include "shell/scene_frame.h"
#include "simulation/boss_common.h"
#include "simulation/combat.h"
#include "simulation/effects.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/items.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/camera.h"
#include "state/input.h"
#include "state/run_values.h"

// The tile codes of the map in play and the scene whose tile classes built its grid from them.
// The codes never change during a scene, so every snapshot taken on it shares one copy.
struct LoadedMap {
  int tableScene;
  int rows, columns;
  std::vector<std::int32_t> codes;  // rows x columns
};

namespace {

// A lift moves 100 rows one way and back; from any moment of its cycle this band covers every row
// it has written or will write.
constexpr int kLiftReach = 100;

struct Part {
  const char* group;
  void* at;
  std::size_t size;
  void (*clearPadding)(void* copy);
};

template <class T>
Part Of(const char* group, T& value) {
  return {group, &value, sizeof value, [](void* copy) {
#if defined(__has_builtin)
#if __has_builtin(__builtin_clear_padding)
            __builtin_clear_padding(static_cast<T*>(copy));
#endif
#endif
            (void)copy;
          }};
}

// Every value a frame carries to the next. The picture, the sound and the loaded assets are left
// out: no later frame's world depends on them, and the only picture a later frame shows again, the
// slam's photograph, goes with the snapshot apart. A few listed values no later frame can tell
// apart: the enemy index, camera y and key states, which each frame writes before it reads them;
// the focus offsets, which every scene entry sets alike; the kept life and the hit stop, back to 0
// between frames; and the map's size, which comes back with the map. The digests hash them all.
const std::vector<Part>& Parts() {
  static const std::vector<Part> parts = {
      Of("player", world::player),
      Of("player", riseFrames),
      Of("player", airborneFrames),
      Of("player", jumpBuffer),
      Of("player", groundFrames),
      Of("enemies", world::enemies),
      Of("enemies", enemyCount),
      Of("enemies", currentEnemyIndex),
      Of("enemies", bossLastPick),
      Of("enemies", bossPreviousPick),
      Of("enemies", bossSequenceCounter),
      Of("shots", enemyShots),
      Of("items", world::items),
      Of("effects", world::effects),
      Of("lifts", world::lifts),
      Of("lifts", liftCount),
      Of("particles", particles),
      Of("particles", particleSpawnClock),
      Of("camera", cameraXPrecise),
      Of("camera", cameraYPrecise),
      Of("camera", cameraX),
      Of("camera", cameraY),
      Of("camera", cameraFocusOffsetX),
      Of("camera", cameraFocusOffsetY),
      Of("camera", scrollCounter),
      Of("run", scene),
      Of("run", stagesUnlocked),
      Of("run", bossRushMode),
      Of("run", bossRushFrames),
      Of("run", startedFromBeginning),
      Of("run", keepLifeOnEntry),
      Of("run", checkpoint),
      Of("run", livesLeft),
      Of("run", hitStopFrames),
      Of("scene", stagePhase),
      Of("scene", playScene),
      Of("scene", mapRows),
      Of("scene", mapColumns),
      Of("input", input),
      Of("input", keyStates),
  };
  return parts;
}

std::size_t ValuesSize() {
  std::size_t size = sizeof(RandomState);
  for (const Part& part : Parts()) size += part.size;
  return size;
}

bool MapInPlay(const LoadedMap& map) {
  if (map.tableScene != playScene.entered || map.rows != mapRows || map.columns != mapColumns) return false;
  for (int r = 0; r < map.rows; ++r)
    if (std::memcmp(&map.codes[static_cast<std::size_t>(r) * map.columns], TileCodes[r],
                    sizeof(std::int32_t) * map.columns) != 0)
      return false;
  return true;
}

std::shared_ptr<const LoadedMap> MapOfPlay() {
  static std::shared_ptr<const LoadedMap> last;
  if (last && MapInPlay(*last)) return last;
  auto map = std::make_shared<LoadedMap>();
  map->tableScene = playScene.entered;
  map->rows = std::clamp(mapRows, 0, kTileCodeRows);
  map->columns = std::clamp(mapColumns, 0, kTileCodeColumns);
  map->codes.resize(static_cast<std::size_t>(map->rows) * map->columns);
  for (int r = 0; r < map->rows; ++r)
    std::memcpy(&map->codes[static_cast<std::size_t>(r) * map->columns], TileCodes[r],
                sizeof(std::int32_t) * map->columns);
  last = map;
  return last;
}

// A slam lays the photograph it took at its first frame over each of its later frames.
bool SlamShowing() {
  for (const ShotRecord& shot : enemyShots)
    if (shot.active == 1 && ShotIs(shot, ShotKind::FullWidthBeam)) return true;
  return false;
}

std::shared_ptr<const std::vector<std::uint32_t>> SlamPhoto() {
  static std::shared_ptr<const std::vector<std::uint32_t>> last;
  int width = 0, height = 0;
  if (!SlamShowing() || GetImageSize(capturedScreenImage, &width, &height) != 0) return nullptr;
  auto photo = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(width) * height);
  GetImagePixels(capturedScreenImage, photo->data());
  if (!last || *last != *photo) last = std::move(photo);
  return last;
}

// Into the slam's image, made as the slam makes it when this run has had no slam yet.
void PutSlamPhoto(const std::vector<std::uint32_t>& photo) {
  if (capturedScreenImage == -1) capturedScreenImage = MakeOffscreenImage(kPictureWidth, kPictureHeight, 0);
  int width = 0, height = 0;
  if (GetImageSize(capturedScreenImage, &width, &height) == 0 &&
      static_cast<std::size_t>(width) * height == photo.size())
    SetImagePixels(capturedScreenImage, photo.data());
}

// The codes go back and the grid is built again as the scene's entry built it.
void LoadMap(const LoadedMap& map) {
  mapRows = map.rows;
  mapColumns = map.columns;
  for (int r = 0; r < map.rows; ++r)
    std::memcpy(TileCodes[r], &map.codes[static_cast<std::size_t>(r) * map.columns],
                sizeof(std::int32_t) * map.columns);
  const int sceneNow = scene;
  scene = map.tableScene;
  BuildCollisionGrid();
  scene = sceneNow;
}

// Each lift's column span over every row it can reach.
template <class Visit>
void ForEachLiftBand(Visit visit) {
  const int count = std::clamp<std::int32_t>(liftCount, 0, kLiftSlots);
  for (int i = 0; i < count; ++i) {
    const LiftRecord& lift = world::lifts[i];
    visit(std::int64_t{lift.x}, std::int64_t{lift.y} - kLiftReach, std::max(lift.width, 0), 2 * kLiftReach + 1);
  }
}

}  // namespace

std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t hash) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

GameSnapshot CaptureGame() {
  GameSnapshot snapshot;
  snapshot.values.resize(ValuesSize());
  unsigned char* out = snapshot.values.data();
  const RandomState random = SaveRandomState();
  std::memcpy(out, &random, sizeof random);
  out += sizeof random;
  for (const Part& part : Parts()) {
    std::memcpy(out, part.at, part.size);
    out += part.size;
  }
  snapshot.map = MapOfPlay();
  ForEachLiftBand([&](std::int64_t x, std::int64_t y, int width, int height) {
    const std::size_t at = snapshot.liftCells.size();
    snapshot.liftCells.resize(at + static_cast<std::size_t>(width) * height);
    CopyGridRect(x, y, width, height, snapshot.liftCells.data() + at);
  });
  snapshot.slamPhoto = SlamPhoto();
  return snapshot;
}

void RestoreGame(const GameSnapshot& snapshot) {
  // Whether the grid in play is the snapshot's is told by the scene and map still in play.
  const bool reload = snapshot.map && !MapInPlay(*snapshot.map);
  const unsigned char* in = snapshot.values.data();
  RandomState random;
  std::memcpy(&random, in, sizeof random);
  RestoreRandomState(random);
  in += sizeof random;
  for (const Part& part : Parts()) {
    std::memcpy(part.at, in, part.size);
    in += part.size;
  }
  if (reload) LoadMap(*snapshot.map);
  std::size_t at = 0;
  ForEachLiftBand([&](std::int64_t x, std::int64_t y, int width, int height) {
    PasteGridRect(x, y, width, height, snapshot.liftCells.data() + at);
    at += static_cast<std::size_t>(width) * height;
  });
  if (snapshot.slamPhoto) PutSlamPhoto(*snapshot.slamPhoto);
}

std::vector<StateDigest> DigestGame() {
  std::vector<StateDigest> digests;
  std::vector<std::max_align_t> copy;
  for (const Part& part : Parts()) {
    if (digests.empty() || std::strcmp(digests.back().part, part.group) != 0)
      digests.push_back({part.group, kHashStart});
    copy.resize(part.size / sizeof(std::max_align_t) + 1);
    std::memcpy(copy.data(), part.at, part.size);
    part.clearPadding(copy.data());
    digests.back().hash = HashBytes(copy.data(), part.size, digests.back().hash);
  }
  const RandomState random = SaveRandomState();
  digests.push_back({"random", HashBytes(&random, sizeof random)});
  return digests;
}
