#include "simulation/stage_setup.h"

#include "platform/text.h"
#include "simulation/boss_common.h"
#include "simulation/enemies.h"
#include "simulation/enemy_shots.h"
#include "simulation/items.h"
#include "simulation/lifts.h"
#include "simulation/player.h"
#include "simulation/stage_map.h"
#include "state/camera.h"
#include "state/input.h"
#include "state/run_values.h"

namespace {

using world::player;

struct Point {
  double x, y;
};

struct Heart {
  ItemKind kind;
  int x, y;
};

void PlaceHeart(const Heart& heart) {
  SpawnItems(1, static_cast<int>(heart.kind), static_cast<int>(ItemMode::Placed), heart.x, heart.y);
}

// Where the heroine starts for the scene and checkpoint, and the heart placed there. A scene or
// checkpoint without an entry leaves her where she is.
void PlaceHeroineAndHearts() {
  auto place = [](Point p) {
    player.x = p.x;
    player.y = p.y;
  };
  const int cp = checkpoint;
  switch (static_cast<SceneId>(scene)) {
    case SceneId::Stage1:
      if (cp == 0) place({32, 687}), PlaceHeart({ItemKind::CheckpointHeart1, 2512, 464});
      if (cp == 1) place({2512, 463});
      break;
    case SceneId::Stage2:
      if (cp == 0) place({32, 223}), PlaceHeart({ItemKind::CheckpointHeart1, 3392, 144});
      if (cp == 1) place({3392, 143});
      break;
    case SceneId::Stage3:
      if (cp == 0) place({32, 319}), PlaceHeart({ItemKind::CheckpointHeart1, 3072, 368});
      if (cp == 1) place({3072, 367});
      break;
    case SceneId::Stage4:
      if (cp == 0) place({32, 1487}), PlaceHeart({ItemKind::CheckpointHeart1, 2832, 1440});
      // The second heart lies beyond the stage's right wall; kept where the level design put it.
      if (cp == 1) place({2832, 1439}), PlaceHeart({ItemKind::CheckpointHeart2, 6160, 144});
      if (cp == 2) place({4560, 143});
      break;
    case SceneId::Stage1Boss:
    case SceneId::Stage2Boss:
    case SceneId::Stage3Boss:
    case SceneId::FinalBoss:
      if (cp >= 0 && cp <= 2) place({32, 127});
      break;
    default: break;
  }
}

// The camera's target for a heroine facing right, so the first frame starts without easing.
void PlaceCamera() {
  cameraX = 0;
  cameraY = 0;
  const double e = player.x + cameraFocusOffsetX;
  if (e <= 128)
    cameraXPrecise = 0;
  else if (e <= (mapColumns - 12) * 16)
    cameraXPrecise = e - 128;
  else
    cameraXPrecise = (mapColumns - 20) * 16;
}

}  // namespace

void ResetStage() {
  SetTextWeight(1);
  SetTextSize(11);

  for (ShotRecord& shot : enemyShots) shot.active = 0;
  for (ItemRecord& item : world::items) item.active = 0;
  player.knives[0].active = 0;

  PlaceHeroineAndHearts();

  player.walkSpeed = 2.0;
  player.moveDir = 1;
  player.facing = 1;
  player.vy = 0;
  player.airborne = 0;
  player.width = 16;
  player.height = 43;

  // A boss fight entered from its stage's clear keeps the stage's life; a boss rush never refills.
  if (keepLifeOnEntry != 1 && bossRushMode == 0) player.hp = 8;
  keepLifeOnEntry = 0;

  cameraFocusOffsetX = 8;
  cameraFocusOffsetY = 21;
  player.knifeCount = 2;

  EndPlayerAction();

  player.controlLock = 0;
  // Stuck under a ceiling where she died says nothing about the room where she starts again.
  player.headroomStuck = 0;
  player.timeGauge = 9000;
  player.timeStopActive = 0;
  input.right = 0;
  input.left = 0;

  if (SceneIs(SceneId::Title)) livesLeft = 3;

  bossLastPick = 0;
  bossPreviousPick = 0;
  player.hurt = 0;
  player.hurtTimer = 0;
  bossSequenceCounter = 0;
  SetPhase(StagePhase::Intro);

  SetUpStageEnemies();
  SetUpLifts();

  PlaceCamera();
}
