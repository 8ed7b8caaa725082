// Shared drawing helpers for the sprites: palettes and a posable figure.
#pragma once
#include <cmath>
#include <functional>

#include "canvas.h"
#include "datagen.h"

namespace datagen {

constexpr double kPi = 3.14159265358979323846;

struct FigureLook {
    Rgba skin{255, 222, 196};
    Rgba hair{90, 60, 40};
    Rgba cloth{60, 110, 200};
    Rgba cloth2{230, 235, 245};  // apron, sash or trim
    Rgba legs{50, 50, 70};
    Rgba accent{220, 60, 60};  // ribbon, scarf
    Rgba outline{24, 20, 32};
    bool ponytail = false;
    bool hat = false;
    bool skirt = true;
    Rgba hatColour{40, 40, 90};
};

// Angles are in radians; limbs at 0 hang straight down, positive swings
// forward (toward +x, the stored facing).
struct Pose {
    double lean = 0.0;
    double armF = 0.35, elbowF = 0.3;
    double armB = -0.35, elbowB = 0.3;
    double legF = 0.15, kneeF = 0.0;
    double legB = -0.15, kneeB = 0.0;
    double crouch = 0.0;  // hips lowered by this many px (at scale 1)
    double headTilt = 0.0;
    double hairFlow = 0.0;  // ponytail swing, + trails back
    double bob = 0.0;       // whole-body vertical offset
    bool swordOn = false;
    double swordAngle = 0.0;  // screen angle of the blade from +x, clockwise positive
    double swordLength = 16.0;
    bool eyesClosed = false;
};

// Draws a figure whose feet rest on (footX, footY); `scale` 1 is about 40 px
// tall. Adds no outline; call Canvas::Outline afterwards once for the sprite.
void DrawFigure(Canvas& c, double footX, double footY, double scale, const Pose& p, const FigureLook& look);

// A pair of translucent insect wings attached at (x, y).
void DrawWings(Canvas& c, double x, double y, double size, double flap, Rgba tint);

// An orb sprite: bright core, coloured body, soft edge, alpha outside.
Canvas Orb(int w, int h, Rgba body, Rgba core);
// A glow for additive drawing: RGB zero where alpha is zero.
Canvas AdditiveGlow(int w, int h, Rgba colour, double power = 1.6);

}  // namespace datagen
