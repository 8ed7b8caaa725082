/*
 * Builds the HUD from the player record, the run values and enemy slot 0. A shaded bottom-left
 * panel holds life and the time gauge, and a top strip holds lives, gems and the boss-rush clock.
 * The boss bar is drawn in every boss scene, whatever enemy fills slot 0.
 */
#include "rendering/hud.h"

#include <cstdint>

#include "platform/draw.h"
#include "platform/text.h"
#include "rendering/screen.h"
#include "simulation/enemies.h"
#include "simulation/player.h"
#include "state/asset_tables.h"
#include "state/run_values.h"

namespace {

constexpr int kGaugeFull = 9000;
constexpr int kGaugeWidth = 79;
constexpr int kBossBarFull = 114;

void DrawSystemImage(int index, int x, int y) {
  if (const ImageRecord* image = ImageAt(systemImages, index)) DrawImage(x, y, image->handle, 1);
}

void DrawShadedBox(int x1, int y1, int x2, int y2, unsigned int colour, int alpha) {
  SetBlendMode(1, alpha);
  DrawRectangle(x1, y1, x2, y2, colour, 1);
  SetBlendMode(0, 0);
}

bool InBossRoom() {
  return SceneIs(SceneId::Stage1Boss) || SceneIs(SceneId::Stage2Boss) || SceneIs(SceneId::Stage3Boss) ||
         SceneIs(SceneId::FinalBoss);
}

}  // namespace

int BossBarWidth(int hp, int hpMax) {
  if (hpMax == 0) return 0;
  // Half life, hp 50 of 100, gives 57; the 64-bit product keeps hp times 114 from overflowing.
  return SaturateToInt(std::int64_t{hp} * kBossBarFull / hpMax);
}

void DrawStageHud() {
  PlayerState& p = world::player;
  const unsigned int black = GetColorValue(0, 0, 0);
  const unsigned int white = GetColorValue(255, 255, 255);
  const unsigned int red = GetColorValue(255, 0, 0);
  const unsigned int gaugeBlue = GetColorValue(128, 128, 200);

  DrawShadedBox(0, 210, 100, 240, black, 128);
  // The life picture is kLife0 offset by hp; an hp outside 0 to 8 draws none.
  if (p.hp >= 0 && p.hp <= 8) DrawSystemImage(system_image::kLife0 + p.hp, 9, 213);

  int v = p.timeGauge;
  if (v >= kGaugeFull) v = p.timeGauge = kGaugeFull;
  // A gauge at 4500 gives 4500 times 79 over 9000, which truncates to 39 pixels.
  const int w = SaturateToInt(std::int64_t{v} * kGaugeWidth / kGaugeFull);
  DrawShadedBox(11, 229, 11 + w, 235, v == kGaugeFull || p.timeStopActive != 0 ? red : gaugeBlue, 200);
  DrawSystemImage(system_image::kGaugeFrame, 9, 229);

  DrawShadedBox(0, 0, 360, 12, black, 128);
  DrawSystemImage(system_image::kFace, 2, 1);
  DrawFormattedText(12, 2, white, "×%d", livesLeft);
  SetBlendMode(1, 128);
  DrawSystemImage(system_image::kGemGlow, 50, 2);
  SetBlendMode(0, 0);
  DrawSystemImage(system_image::kGem, 50, 2);
  DrawFormattedText(60, 2, white, ":%2d/100", p.points);

  if (bossRushMode == 1) {
    const int n = bossRushFrames;
    // A count of 7384 shows 02:03:04; the first field does not wrap.
    DrawFormattedText(260, 2, white, "%02d:%02d:%02d", n / 3600, (n / 60) % 60, n % 60);
  }

  if (InBossRoom()) {
    const EnemyRecord& boss = world::enemies[0];
    const int h = BossBarWidth(boss.hp, boss.hpMax);
    SetBlendMode(1, 128);
    DrawRectangle(200, 228, 320, 240, black, 1);
    // The red part grows leftward from x 317, so a full bar of 114 starts at 203.
    DrawRectangle(SaturateToInt(std::int64_t{317} - h), 228, 317, 240, red, 1);
    SetBlendMode(0, 0);
    DrawSystemImage(system_image::kBossBar, 200, 220);
  }
}
