#include "rendering/enemy_shot_sprites.h"

#include <initializer_list>

#include "platform/draw.h"
#include "rendering/screen.h"
#include "simulation/enemy_shots.h"
#include "simulation/stage_map.h"
#include "state/asset_tables.h"
#include "state/camera.h"

std::int32_t capturedScreenImage = -1;

namespace {

using namespace projectile_image;

// The spin steps of the turning sprites, radians per frame, held in single precision.
constexpr double kSpin20 = 0.15707963705062866;  // pi / 20
constexpr double kSpin60 = 0.05235987901687622;  // pi / 60

const ImageRecord& Picture(int n) { return projectileImages[n]; }

void Blend(int mode, int alpha) { SetBlendMode(mode, alpha); }
void ResetBlend() { SetBlendMode(0, 0); }

// A fade from alpha a at age t down to 0 at age e, over d frames.
int Fade(int a, int t, int e, int d, int age) { return age < t ? a : (e - age) * a / d; }

double CentreX(const ShotRecord& s) { return s.x + s.width / 2 - cameraX; }
double CentreY(const ShotRecord& s) { return s.y + s.height / 2 - cameraY; }

// Left and top of an image of the size of image m centred on the shot.
int CentredLeft(const ShotRecord& s, int m) { return TruncToInt(s.x + s.width / 2 - Picture(m).width / 2 - cameraX); }
int CentredTop(const ShotRecord& s, int m) { return TruncToInt(s.y + s.height / 2 - Picture(m).height / 2 - cameraY); }

// Image n centred on the shot, placed by the size of image m.
void DrawCentred(const ShotRecord& s, int n, int m) {
  DrawImage(CentredLeft(s, m), CentredTop(s, m), Picture(n).handle, 1);
}
void DrawCentred(const ShotRecord& s, int n) { DrawCentred(s, n, n); }

// Centred across the shot, its bottom on the box's bottom.
void DrawBottomAligned(const ShotRecord& s, int n) {
  DrawImage(CentredLeft(s, n), TruncToInt(s.y + s.height - Picture(n).height - cameraY), Picture(n).handle, 1);
}

void DrawTurned(int cx, int cy, double scale, double angle, int n, int transparent) {
  DrawImageRotated(cx, cy, scale, angle, Picture(n).handle, transparent, 0);
}
void DrawTurned(const ShotRecord& s, double scale, double angle, int n, int transparent) {
  DrawTurned(TruncToInt(CentreX(s)), TruncToInt(CentreY(s)), scale, angle, n, transparent);
}

void DrawStretched(double x1, double y1, double x2, double y2, int n, int transparent) {
  DrawImageStretched(TruncToInt(x1 - cameraX), TruncToInt(y1 - cameraY), TruncToInt(x2 - cameraX),
                     TruncToInt(y2 - cameraY), Picture(n).handle, transparent);
}

int Offset(int base, std::int64_t by) { return SaturateToInt(std::int64_t{base} + by); }

void DrawPellet(const ShotRecord& s) {
  Blend(1, Fade(128, 220, 240, 20, s.age));
  DrawCentred(s, kFairyShot2);
  Blend(1, Fade(220, 220, 240, 20, s.age));
  if (ShotIs(s, ShotKind::AimedPellet))
    DrawCentred(s, kFairyShot);
  else
    DrawCentred(s, kFairyShot3, kFairyShot);
  ResetBlend();
}

// A spinning orb with three smaller copies trailing behind, each a frame's turn behind the last.
void DrawHorizontalOrb(const ShotRecord& s) {
  const int x = TruncToInt(CentreX(s));
  const int y = TruncToInt(CentreY(s));
  const std::int64_t k = TruncToInt(s.vx);
  const struct {
    int alpha;
    double scale;
    int turnBack;
  } copies[] = {{255, 1.0, 0}, {200, 0.8, 1}, {220, 0.6, 2}, {220, 0.4, 3}};
  for (const auto& c : copies) {
    Blend(1, Fade(c.alpha, 220, 240, 20, s.age));
    DrawTurned(Offset(x, -3 * c.turnBack * k), y, c.scale, (c.turnBack - s.age) * kSpin20, kFairyShotBig, 1);
  }
  ResetBlend();
}

void DrawSeed(const ShotRecord& s) {
  Blend(1, 220);
  DrawCentred(s, kSeed2, kFairyShot2);
  ResetBlend();
  DrawCentred(s, kSeed, kFairyShot2);
}

// Fades in over the first 10 frames and out from 61 until the pillar goes at 70.
int IcePillarAlpha(int age) {
  if (age <= 10) return TruncToInt(age / 10.0 * 180);
  if (age <= 60) return 180;
  return TruncToInt((1 - (age - 60) / 10.0) * 180);
}

// The pillar is drawn 20 pixels taller than the box that hurts.
void DrawIcePillar(const ShotRecord& s) {
  Blend(1, IcePillarAlpha(s.age));
  DrawStretched(s.x, s.y - 20, s.x + s.width, s.y + s.height, kHoarelPillar, 1);
  ResetBlend();
  Blend(2, 128);
  DrawStretched(s.x, s.y - 20, s.x + s.width, s.y + s.height, kHoarelEffect, 0);
  ResetBlend();
}

void DrawTrailBeam(const ShotRecord& s) {
  const struct {
    int alpha;
    double scale;
  } glows[] = {{64, 0.75}, {64, 1.5}, {32, 2.25}};
  for (const auto& g : glows) {
    Blend(2, g.alpha);
    DrawTurned(s, g.scale, 0, kHoarelLaser, 0);
    ResetBlend();
  }
}

// A glow and a comet of three copies back along the flight.
void DrawComet(const ShotRecord& s) {
  Blend(2, 32);
  DrawTurned(s, 2.0, 0, kVeskoLaser, 0);
  const int x = TruncToInt(CentreX(s));
  const int y = TruncToInt(CentreY(s));
  const struct {
    int alpha;
    double scale;
    double back;
  } copies[] = {{70, 0.4, 4}, {140, 0.8, 2}, {210, 1.0, 0}};
  for (const auto& c : copies) {
    Blend(1, c.alpha);
    DrawTurned(TruncToInt(x - c.back * s.vx), TruncToInt(y - c.back * s.vy), c.scale, s.angle, kVeskoShot1, 1);
  }
  ResetBlend();
}

void DrawSpike(const ShotRecord& s) {
  Blend(1, s.age <= 5 ? TruncToInt(s.age / 5.0 * 180) : 180);
  DrawStretched(s.x, s.y, s.x + s.width, s.y + s.height, kVeskoShot2, 1);
  ResetBlend();
}

void DrawBeamCharge(const ShotRecord& s) {
  Blend(2, 120);
  DrawTurned(s, 1.0, 0, kVeskoLaser, 0);
  DrawTurned(s, 0.7, 0, kVeskoLaser, 0);
  ResetBlend();
}

// Three glows filling the gap back to the segment before this one.
void DrawBeamSegment(const ShotRecord& s) {
  const double cx = CentreX(s);
  const double cy = CentreY(s);
  const int xs[] = {TruncToInt(cx - 2 * s.vx / 3), TruncToInt(cx - s.vx / 3), TruncToInt(cx)};
  const int ys[] = {TruncToInt(cy - 2 * s.vy / 3), TruncToInt(cy - s.vy / 3), TruncToInt(cy)};
  Blend(2, 32);
  for (int j = 0; j < 3; ++j) DrawTurned(xs[j], ys[j], 0.6, 0, kVeskoLaser, 0);
  Blend(2, 128);
  for (int j = 0; j < 3; ++j) DrawTurned(xs[j], ys[j], 0.2, 0, kVeskoLaser, 0);
  ResetBlend();
}

// Copies of the blast at 0, 2, 4, 6 and 8 frames of its travel behind it.
void DrawWaveBlast(const ShotRecord& s) {
  constexpr int kAlphas[] = {255, 128, 64, 32, 16};
  for (int n : {kFairyShotBig2, kFairyShotBig3}) {
    const int left = CentredLeft(s, n);
    const int top = CentredTop(s, n);
    for (int j = 0; j < 5; ++j) {
      Blend(2, n == kFairyShotBig2 ? kAlphas[j] : 32);
      DrawImage(TruncToInt(left - 2 * j * s.vx), top, Picture(n).handle, 1);
    }
  }
  ResetBlend();
}

// Shown on odd ages only, eight frames' travel behind its box.
void DrawHomingMissile(const ShotRecord& s) {
  Blend(1, s.age < 580 ? 255 : (600 - s.age) * 128 / 20);
  if (s.age % 2 != 0) {
    const int x = TruncToInt(CentredLeft(s, kDraluneMissile) - 8 * s.vx);
    const int y = CentredTop(s, kDraluneMissile);
    DrawImage(x, y, Picture(kDraluneMissile).handle, 1);
    DrawImage(x, y, Picture(kDraluneMissile).handle, 1);
  }
  ResetBlend();
}

// The slam: the frame drawn so far, photographed at the strike and laid back over the live scene
// lower down, sliding up and fading. Fixed to the screen, not to the world.
void DrawSlam(const ShotRecord& s) {
  if (s.age == 1) {
    if (capturedScreenImage == -1) capturedScreenImage = MakeOffscreenImage(kPictureWidth, kPictureHeight, 0);
    if (capturedScreenImage != -1) CaptureScreenToImage(0, 0, kPictureWidth, kPictureHeight, capturedScreenImage);
  }
  Blend(1, (10 - s.age) * 128 / 10);
  DrawImage(0, 10 - s.age, capturedScreenImage, 1);
  ResetBlend();
}

void DrawFullWidthWave(const ShotRecord& s) {
  if (s.age >= 5) Blend(1, (15 - s.age) * 128 / 10);
  DrawBottomAligned(s, kPyrrinShot3);
  ResetBlend();
}

void DrawFirePillar(const ShotRecord& s) {
  if (s.age >= 10) Blend(1, (30 - s.age) * 128 / 20);
  DrawBottomAligned(s, kPyrrinShot2);
  ResetBlend();
}

void DrawShot(const ShotRecord& s) {
  switch (static_cast<ShotKind>(s.kind)) {
    case ShotKind::AimedPellet:
    case ShotKind::RadialPellet: DrawPellet(s); break;
    case ShotKind::HorizontalOrb: DrawHorizontalOrb(s); break;
    case ShotKind::LobbedSeed:
    case ShotKind::BurstSeed: DrawSeed(s); break;
    case ShotKind::IceWaveLeft:
    case ShotKind::IceWaveRight: DrawIcePillar(s); break;
    case ShotKind::TrailBeam: DrawTrailBeam(s); break;
    case ShotKind::AngledPellet:
    case ShotKind::BouncingPellet: DrawComet(s); break;
    case ShotKind::SpikeWaveLeft:
    case ShotKind::SpikeWaveRight: DrawSpike(s); break;
    case ShotKind::DelayedBeam: DrawBeamCharge(s); break;
    case ShotKind::BeamSegment: DrawBeamSegment(s); break;
    case ShotKind::SeedFragment: DrawCentred(s, kSeed3); break;
    case ShotKind::WaveBlast: DrawWaveBlast(s); break;
    case ShotKind::SlashWave: break;  // the strike has no picture of its own
    case ShotKind::SpiralCoinCcw:
    case ShotKind::SpiralCoinCw: DrawCentred(s, kDraluneCoin); break;
    case ShotKind::HomingMissile: DrawHomingMissile(s); break;
    case ShotKind::FullWidthBeam: DrawSlam(s); break;
    case ShotKind::FullWidthWave: DrawFullWidthWave(s); break;
    case ShotKind::FireBallLeft:
    case ShotKind::FireBallRight:
    case ShotKind::ScatterShot:
    case ShotKind::AimingShot: DrawTurned(s, 0.75, -s.age * kSpin20, kPyrrinShot1, 1); break;
    case ShotKind::FirePillarLeft:
    case ShotKind::FirePillarRight: DrawFirePillar(s); break;
    case ShotKind::Snowflake: DrawTurned(s, 0.75, -s.age * kSpin60, kHoarelSnow, 1); break;
  }
}

}  // namespace

void DrawEnemyShots() {
  for (const ShotRecord& s : enemyShots) {
    if (s.active != 1 || s.kind < 0 || s.kind >= kShotKindCount) continue;
    DrawShot(s);
  }
}

void ResetEnemyShotSprites() { capturedScreenImage = -1; }
