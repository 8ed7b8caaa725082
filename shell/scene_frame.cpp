/*
 * Runs the frame that every stage and boss scene repeats, plus the pieces their phase steps share.
 * RunPlayFrameBody steps the world, trades points for life, clamps life, draws and waits out the
 * hit stop. RunPlayFrameLoop wraps a scene's step in the platform's frame begin, present and
 * message pump. CheckPit and DeathFadeStep keep their state in the SceneCounters the caller
 * passes.
 */
#include "shell/scene_frame.h"

#include "platform/draw.h"
#include "platform/frame.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "rendering/camera.h"
#include "rendering/enemy_shot_sprites.h"
#include "rendering/enemy_sprites.h"
#include "rendering/hud.h"
#include "rendering/items_effects.h"
#include "rendering/particles.h"
#include "rendering/player_sprite.h"
#include "rendering/stage_background.h"
#include "shell/frame_head.h"
#include "simulation/items.h"
#include "simulation/player.h"
#include "simulation/sound_events.h"
#include "simulation/stage_map.h"
#include "simulation/world_update.h"
#include "state/asset_tables.h"
#include "state/input.h"
#include "state/run_values.h"

PlaySceneState playScene;

namespace {
using world::player;

constexpr int kMaxLife = 8;

// She is seen only while she moves; the intro and the death fade show the world without her.
bool HeroineShown() {
  return PhaseIs(StagePhase::Playing) || PhaseIs(StagePhase::Cleared) || PhaseIs(StagePhase::BossEntrance) ||
         PhaseIs(StagePhase::BossDefeated);
}
}  // namespace

void TurnPointsIntoLife() {
  // For example, 250 points at life 3 become 150 points and life 4 this frame, then 50 points and
  // life 5 the next.
  if (player.points < 100) return;
  // At full life the surplus drops to 99, so no bought life waits in reserve.
  if (player.hp >= kMaxLife) {
    player.points = 99;
    return;
  }
  player.points -= 100;
  player.hp += 1;
  PlaySoundEffect(sound::kHeal);
}

void ClampLife() {
  if (player.hp > kMaxLife) player.hp = kMaxLife;
  if (player.hp < 0) player.hp = 0;
}

void DrawPlayFrame() {
  UpdateStageCamera();
  DrawStageBackground();
  if (HeroineShown()) DrawPlayer();
  DrawItems();
  DrawEnemies();
  DrawEnemyShots();
  DrawLifts();
  DrawEffects();
  DrawAmbientParticles();
  DrawStageHud();
}

void WaitHitStop() {
  // Each combat hit adds one frame; clearing the count after the wait starts the next frame at
  // zero.
  if (hitStopFrames == 0) return;
  WaitVerticalBlanks(hitStopFrames);
  hitStopFrames = 0;
}

void RunPlayFrameBody() {
  UpdateWorld();
  TurnPointsIntoLife();
  ClampLife();
  DrawPlayFrame();
  WaitHitStop();
}

void RunPlayFrameLoop(const std::function<SceneStep()>& frameStep) {
  // A close request already pending ends the scene before its first frame.
  if (PumpMessages() != 0) return;
  while (BeginFrame()) {
    // A leaving step skips PresentFrame, so what it drew that frame is never shown.
    if (frameStep() == SceneStep::Leave) return;
    PresentFrame();
    if (PumpMessages() != 0) return;
  }
}

int FadeValue(double value) { return TruncToInt(value); }

void DrawCover(int alpha) {
  SetBlendMode(1, alpha);
  DrawImage(0, 0, systemImages[system_image::kCover].handle, 0);
  SetBlendMode(0, 0);
}

void DrawBanner(const char* text, int alpha) {
  SetBlendMode(1, alpha);
  // The black copy, one pixel up and left of the white, is its shadow.
  DrawRectangle(0, 112, 320, 128, GetColorValue(0, 0, 0), 1);
  DrawPlainText(19, 113, text, GetColorValue(0, 0, 0), 0);
  DrawPlainText(20, 114, text, GetColorValue(255, 255, 255), 0);
  SetBlendMode(0, 0);
}

bool PausePressed() { return Pressed(input.pause, input.pausePrev); }

void CheckPit(double pitLine, SceneCounters& counters) {
  // With height 48 at y 1590, the test point is 1606, which is past a pit line of 1600; the latch
  // then stops later frames from starting the death again.
  if (counters.pitLatch != 0 || player.y + player.height / 3 < pitLine) return;
  player.hurt = 1;
  player.hurtTimer = 0;
  // The hurt handling finds her life gone and starts the death; the clamp shows it as 0.
  player.hp = -8;
  counters.pitLatch = 1;
}

void SpawnDeathFountain() {
  const int x = TruncToInt(HeroineCentreX());
  const int y = TruncToInt(player.y);
  const int freeDrop = static_cast<int>(ItemMode::FreeDrop);
  SpawnItems(8, static_cast<int>(ItemKind::SmallGem), freeDrop, x, y);
  SpawnItems(12, static_cast<int>(ItemKind::SmallGem), freeDrop, x, y);
  SpawnItems(4, static_cast<int>(ItemKind::MidGem), freeDrop, x, y);
}

bool DeathFadeStep(SceneCounters& counters, int track) {
  const int i = counters.i;
  if (i == 0) SpawnDeathFountain();
  // At i 0 the cover value is -255 and is clamped to 0, so the world stays visible for 60 frames.
  // At i 90 the cover is 127 and the volume 63.
  DrawCover(FadeValue((i - 60) / 60.0 * 255));
  SetSoundVolume(FadeValue(255 - i / 120.0 * 255), track);
  if (++counters.i <= 120) return false;
  // Lives are never taken below -99.
  if (livesLeft > -99) --livesLeft;
  StopSound(track);
  SetSoundVolume(255, track);
  SetPhase(StagePhase::Intro);
  return true;
}
