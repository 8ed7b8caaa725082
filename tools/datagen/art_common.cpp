/*
 * Paints procedural pixel-art pieces onto a Canvas: a posed figure with an optional ponytail,
 * skirt, hat and sword, a pair of translucent wings, an orb sprite and a soft radial glow sprite.
 * DrawFigure turns the Pose's angles into joint positions with Limb, then paints back limbs, body,
 * head and front arm in that order, so each later shape covers the earlier ones. Every length in
 * it is a multiple of the scale s. Orb and AdditiveGlow each build and return a canvas of their
 * own size.
 */
#include "art_common.h"

#include <algorithm>

namespace datagen {

// From (0, 0), len 8 gives (0, 8) at angle 0 and (8, 0) at angle pi/2.
static std::pair<double, double> Limb(double x, double y, double angle, double len) {
    // Angle 0 points down (+y); positive swings toward +x.
    return {x + std::sin(angle) * len, y + std::cos(angle) * len};
}

void DrawFigure(Canvas& c, double fx, double fy, double s, const Pose& p, const FigureLook& k) {
    const double thigh = 8.5 * s, shin = 8.0 * s, torso = 11.0 * s, upper = 6.5 * s, fore = 6.0 * s;
    const double headR = 5.2 * s;
    fy += p.bob * s;
    // With straight legs the feet land exactly on fy: at s = 1 the hip sits 16.5 above it. A
    // positive crouch lowers the hip, and bob has already shifted the whole figure.
    double hipY = fy - (thigh + shin) + p.crouch * s;
    double hipX = fx;
    // Torso runs up from the hips, leaning forward by `lean`.
    double shX = hipX + std::sin(p.lean) * torso, shY = hipY - std::cos(p.lean) * torso;
    // The head's centre lies headR + 1.5*s past the shoulders, along the torso's line turned by
    // headTilt.
    double headX = shX + std::sin(p.lean + p.headTilt) * (headR + 1.5 * s);
    double headY = shY - std::cos(p.lean + p.headTilt) * (headR + 1.5 * s);

    auto leg = [&](double a, double knee, Rgba col) {
        auto k1 = Limb(hipX, hipY, a, thigh);
        // The shin's angle is a - knee, so a positive knee bends the lower leg back toward -x. The
        // elbow below adds its angle instead.
        auto f = Limb(k1.first, k1.second, a - knee, shin);
        c.Line(hipX, hipY, k1.first, k1.second, col, 3.2 * s);
        c.Line(k1.first, k1.second, f.first, f.second, col, 2.8 * s);
        // A shoe pointing forward.
        c.Line(f.first - 0.5 * s, f.second - 0.5 * s, f.first + 2.5 * s, f.second - 0.5 * s, Shade(col, 0.6), 2.0 * s);
    };
    auto arm = [&](double a, double elbow, Rgba sleeve, std::pair<double, double>* handOut) {
        // Arms hang from one scaled pixel below the shoulder point.
        auto e = Limb(shX, shY + 1 * s, a, upper);
        auto h = Limb(e.first, e.second, a + elbow, fore);
        c.Line(shX, shY + 1 * s, e.first, e.second, sleeve, 2.6 * s);
        c.Line(e.first, e.second, h.first, h.second, k.skin, 2.2 * s);
        c.Circle(h.first, h.second, 1.4 * s, k.skin);
        if (handOut) *handOut = h;
    };

    // Back limbs first, slightly darker, so the figure reads in depth.
    if (k.ponytail) {
        // A larger hairFlow swings the tail further back. It is drawn before the body so the head
        // and torso cover its root.
        double back = -1.0 - p.hairFlow;
        double tx = headX - std::cos(p.lean) * 3 * s, ty = headY - 2 * s;
        c.Line(tx, ty, tx + std::sin(back + kPi / 2 + 0.9) * 9 * s, ty + std::cos(back + kPi / 2 + 0.9) * 9 * s, k.hair,
               3.4 * s);
    }
    arm(p.armB, p.elbowB, Shade(k.cloth, 0.7), nullptr);
    leg(p.legB, p.kneeB, Shade(k.legs, 0.75));
    leg(p.legF, p.kneeF, k.legs);

    // Body: a tapered torso and, for dresses, a flared skirt over the hips.
    double nx = std::cos(p.lean), ny = std::sin(p.lean);
    c.Polygon({{shX - nx * 3.6 * s, shY - ny * 3.6 * s},
               {shX + nx * 3.6 * s, shY + ny * 3.6 * s},
               {hipX + nx * 3.2 * s, hipY + ny * 3.2 * s},
               {hipX - nx * 3.2 * s, hipY - ny * 3.2 * s}},
              k.cloth);
    if (k.skirt) {
        double sy = hipY - 2 * s;
        c.Polygon({{hipX - 3.5 * s, sy},
                   {hipX + 3.5 * s, sy},
                   {hipX + 7.0 * s, hipY + 6.5 * s},
                   {hipX - 7.0 * s, hipY + 6.5 * s}},
                  k.cloth);
        c.Line(hipX - 7.0 * s, hipY + 6.0 * s, hipX + 7.0 * s, hipY + 6.0 * s, k.cloth2, 1.3 * s);
    }
    // Sash.
    c.Line(hipX - 3.5 * s, hipY - 1.5 * s, hipX + 3.5 * s, hipY - 1.5 * s, k.cloth2, 1.6 * s);

    // Head.
    c.Circle(headX, headY, headR, k.skin);
    c.Ellipse(headX - 1.0 * s, headY - 2.2 * s, headR * 1.02, headR * 0.62, k.hair);
    c.Ellipse(headX - 3.4 * s, headY + 0.5 * s, 2.0 * s, headR * 0.85, k.hair);
    if (k.hat) {
        c.Polygon({{headX - 7 * s, headY - 3 * s}, {headX + 7 * s, headY - 3 * s}, {headX + 1 * s, headY - 14 * s}},
                  k.hatColour);
        c.Line(headX - 7 * s, headY - 3 * s, headX + 7 * s, headY - 3 * s, k.accent, 1.5 * s);
    } else {
        c.Circle(headX - 2.5 * s, headY - 4.8 * s, 1.6 * s, k.accent);  // ribbon
    }
    // The eye on the facing side.
    if (p.eyesClosed)
        c.Line(headX + 1.5 * s, headY + 0.2 * s, headX + 3.4 * s, headY + 0.2 * s, k.outline, 1.0);
    else
        c.Rect(int(std::lround(headX + 2.0 * s)), int(std::lround(headY - 0.8 * s)), std::max(1, int(s)),
               std::max(2, int(2 * s)), k.outline);

    // Scarf end trailing behind the neck.
    c.Line(shX - 1 * s, shY, shX - 5 * s - p.hairFlow * 2 * s, shY + 3 * s, k.accent, 1.8 * s);

    // The hand starts at the shoulder, and arm overwrites it with the front hand's position. The
    // sword grows from there and is painted last, over everything.
    std::pair<double, double> hand{shX, shY};
    arm(p.armF, p.elbowF, k.cloth, &hand);
    if (p.swordOn) {
        double ex = hand.first + std::cos(p.swordAngle) * p.swordLength * s;
        double ey = hand.second + std::sin(p.swordAngle) * p.swordLength * s;
        c.Line(hand.first, hand.second, ex, ey, Rgba(210, 220, 235), 2.0 * s);
        // The first fifth of the blade is overdrawn in brown as the hilt.
        c.Line(hand.first, hand.second, hand.first + (ex - hand.first) * 0.2, hand.second + (ey - hand.second) * 0.2,
               Rgba(120, 80, 40), 2.4 * s);
    }
}

void DrawWings(Canvas& c, double x, double y, double size, double flap, Rgba tint) {
    Rgba fill = WithAlpha(tint, 150), edge = WithAlpha(Shade(tint, 0.7), 220);
    double up = -0.9 + flap;
    for (int i = 0; i < 2; ++i) {
        // The two ellipses are 0.8 rad apart; with flap 0 they sit at -0.9 and -0.1 rad, centred
        // 0.6*size from (x, y).
        double a = up + i * 0.8;
        double cx = x - std::cos(a) * size * 0.6, cy = y + std::sin(a) * size * 0.6;
        c.Ellipse(cx, cy, size * 0.62, size * 0.32, fill);
        c.EllipseOutline(cx, cy, size * 0.62, size * 0.32, edge);
    }
}

Canvas Orb(int w, int h, Rgba body, Rgba core) {
    Canvas c(w, h);
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0;
    // A translucent outer ellipse under an opaque one inset by a pixel leaves a soft one-pixel
    // rim. The core is shifted up-left by 15% of the smaller radius.
    c.Ellipse(cx, cy, w / 2.0, h / 2.0, WithAlpha(body, 160));
    c.Ellipse(cx, cy, w / 2.0 - 1, h / 2.0 - 1, body);
    c.Ellipse(cx - r * 0.15, cy - r * 0.15, w * 0.25, h * 0.25, core);
    return c;
}

Canvas AdditiveGlow(int w, int h, Rgba colour, double power) {
    Canvas c(w, h);
    double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centres are normalised to the ellipse, so d is 0 at the middle and 1 on its
            // edge. Alpha falls as (1 - d)^power, and the colour is scaled by the same factor:
            // with power 2 and d = 0.5, f = 0.25 and a = 64.
            double dx = (x + 0.5 - cx) / (w / 2.0), dy = (y + 0.5 - cy) / (h / 2.0);
            double d = std::sqrt(dx * dx + dy * dy);
            if (d >= 1.0) continue;
            double f = std::pow(1.0 - d, power);
            int a = int(f * 255 + 0.5);
            // Pixels whose alpha rounds to zero are left untouched.
            if (a == 0) continue;
            c.Set(x, y, Rgba(int(colour.r * f + 0.5), int(colour.g * f + 0.5), int(colour.b * f + 0.5), a));
        }
    return c;
}

}  // namespace datagen
