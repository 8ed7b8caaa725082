// The heroine: every frame bottom-centred in its picture, facing right.
#include <functional>

#include "art_common.h"

namespace datagen {
namespace {

FigureLook HeroineLook() {
    FigureLook k;
    k.skin = Rgba(255, 224, 200);
    k.hair = Rgba(200, 205, 225);  // silver
    k.cloth = Rgba(40, 120, 170);  // teal tunic dress
    k.cloth2 = Rgba(240, 240, 250);
    k.legs = Rgba(40, 40, 60);
    k.accent = Rgba(220, 50, 70);  // red scarf and ribbon
    k.ponytail = true;
    return k;
}

Canvas Frame(int w, int h, const Pose& p, double yOffset = 0) {
    Canvas c(w, h);
    DrawFigure(c, w / 2.0, h - 0.5 + yOffset, 1.0, p, HeroineLook());
    c.Outline(Rgba(24, 20, 40));
    return c;
}

// Nearest-neighbour rotation of `src` about its centre into a w x h picture.
Canvas Rotated(const Canvas& src, int w, int h, double angle, double dx = 0, double dy = 0) {
    Canvas out(w, h);
    double ca = std::cos(angle), sa = std::sin(angle);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double px = x + 0.5 - w / 2.0 - dx, py = y + 0.5 - h / 2.0 - dy;
            double sx = ca * px + sa * py + src.width() / 2.0;
            double sy = -sa * px + ca * py + src.height() / 2.0;
            out.Set(x, y, src.Get(int(std::floor(sx)), int(std::floor(sy))));
        }
    return out;
}

Pose Walk(int phase) {  // phase 0..7
    double t = phase / 8.0 * 2 * kPi;
    Pose p;
    p.legF = 0.55 * std::sin(t);
    p.legB = -0.55 * std::sin(t);
    p.kneeF = 0.5 * std::max(0.0, -std::cos(t));
    p.kneeB = 0.5 * std::max(0.0, std::cos(t));
    p.armF = -0.45 * std::sin(t);
    p.armB = 0.45 * std::sin(t);
    p.lean = 0.12;
    p.bob = -std::fabs(std::sin(t)) * 1.0 + 0.5;
    p.hairFlow = 0.3;
    return p;
}

Canvas SwordArc(double a0, double a1, double rIn, double rOut, bool rising = false) {
    // The slash trail: a crescent swept from a0 to a1 around a point 16 px
    // right of the picture's centre; RGB stays black where nothing is drawn
    // so the overlay also works added on top.
    Canvas c(112, 48);
    double cx = 56 + 4, cy = 26;
    for (int y = 0; y < 48; ++y)
        for (int x = 56; x < 112; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            if (a < a0 || a > a1 || r < rIn || r > rOut) continue;
            double along = (a - a0) / (a1 - a0);  // thin at the start, bright at the end
            if (rising) along = 1.0 - along;
            double across = 1.0 - std::fabs((r - rIn) / (rOut - rIn) * 2 - 1);
            double f = std::clamp(along * 1.2, 0.0, 1.0) * std::pow(across, 0.6);
            int alpha = int(f * 235);
            if (alpha <= 0) continue;
            c.Set(x, y, Rgba(int(170 + 85 * f), int(210 + 45 * f), 255, alpha));
        }
    return c;
}

}  // namespace

void MakePlayerArt(Out& out) {
    const std::string dir = "dat/player/";
    auto put = [&](const std::string& name, const Canvas& c) { out.Png(dir + name + ".png", c); };

    // Standing: a slow breath over four frames.
    for (int i = 0; i < 4; ++i) {
        Pose p;
        p.bob = (i == 1 || i == 2) ? 0.6 : 0.0;
        p.armF = 0.15 + 0.05 * i;
        p.armB = -0.15;
        p.legF = 0.08;
        p.legB = -0.08;
        p.eyesClosed = (i == 3);
        static const char* names[4] = {"stand", "stand2", "stand3", "stand4"};
        put(names[i], Frame(24, 44, p));
    }
    static const char* walkNames[8] = {"walk1", "walk2", "walk3", "walk4", "walk5", "walk6", "walk7", "walk8"};
    for (int i = 0; i < 8; ++i) put(walkNames[i], Frame(24, 44, Walk(i)));

    // Air: rising tucks, the apex, falling with legs apart.
    auto air = [&](double legF, double kneeF, double legB, double kneeB, double armF, double armB, double flow) {
        Pose p;
        p.legF = legF;
        p.kneeF = kneeF;
        p.legB = legB;
        p.kneeB = kneeB;
        p.armF = armF;
        p.armB = armB;
        p.hairFlow = flow;
        p.elbowF = 0.6;
        return p;
    };
    put("jump1", Frame(28, 44, air(0.9, 1.4, -0.2, 0.9, -2.2, 0.6, -0.4)));
    put("jump1-2", Frame(28, 44, air(0.8, 1.2, -0.1, 0.8, -1.8, 0.8, -0.2)));
    put("jump1-3", Frame(28, 44, air(0.6, 1.0, 0.0, 0.7, -1.0, 1.0, 0.0)));
    put("jump2", Frame(28, 44, air(0.4, 0.3, -0.5, 0.2, 1.6, -1.4, 0.6)));
    put("jump2-2", Frame(28, 44, air(0.3, 0.2, -0.6, 0.1, 2.0, -1.8, 0.9)));
    {
        Pose hit = air(0.5, 0.4, -0.3, 0.6, -2.0, -2.4, 1.0);
        hit.lean = -0.45;
        hit.eyesClosed = true;
        put("hit", Frame(28, 44, hit));
    }
    // The air jump: a tumble drawn as the tucked figure turning.
    for (int i = 0; i < 4; ++i) {
        Pose p = air(1.2, 2.0, 0.9, 2.0, 0.8, 0.5, 0.5);
        p.lean = 0.3;
        Canvas big(44, 44);
        DrawFigure(big, 22, 40, 1.0, p, HeroineLook());
        Canvas r = Rotated(big, 28, 44, i * kPi / 2.0, 0, -2);
        r.Outline(Rgba(24, 20, 40));
        static const char* names[4] = {"airjump1", "airjump2", "airjump3", "airjump4"};
        put(names[i], r);
    }

    // Slide: the figure leaning far back, feet first, four frames of a
    // flapping scarf and shifting arms.
    for (int i = 0; i < 4; ++i) {
        Pose p;
        p.legF = 1.45;
        p.kneeF = 0.1;
        p.legB = 1.2;
        p.kneeB = 0.6;
        p.lean = -0.2;
        p.armF = -0.6 - 0.1 * i;
        p.armB = -1.6;
        p.hairFlow = 1.2 + 0.2 * i;
        Canvas big(48, 48);
        DrawFigure(big, 24, 44, 1.0, p, HeroineLook());
        Canvas r = Rotated(big, 36, 20, -1.15, -2, 6);
        r.Outline(Rgba(24, 20, 40));
        static const char* names[4] = {"rolling1", "rolling2", "rolling3", "rolling4"};
        put(names[i], r);
    }

    // Ground swings: wind-up, cut, follow-through, and a rising second cut.
    auto swing = [&](double armF, double sword, double lean, double legF, double legB) {
        Pose p;
        p.armF = armF;
        p.elbowF = 0.1;
        p.swordOn = true;
        p.swordAngle = sword;
        p.swordLength = 15;
        p.lean = lean;
        p.legF = legF;
        p.legB = legB;
        p.kneeF = 0.3;
        p.armB = -0.6;
        p.hairFlow = 0.5;
        return p;
    };
    put("attack1-1", Frame(40, 44, swing(-2.6, -2.3, -0.1, 0.3, -0.3)));
    put("attack1-2", Frame(40, 44, swing(-1.6, -0.7, 0.15, 0.5, -0.4)));
    put("attack1-3", Frame(40, 44, swing(-0.9, 0.25, 0.3, 0.7, -0.5)));
    put("attack1-4", Frame(40, 44, swing(-2.0, -1.2, 0.1, 0.5, -0.5)));
    put("attack1-5", Frame(40, 44, swing(-2.4, -1.7, 0.0, 0.4, -0.4)));
    put("attack1-6", Frame(40, 44, swing(-1.2, -0.3, 0.2, 0.6, -0.5)));
    put("attack1-7", Frame(40, 44, swing(-0.6, 0.6, 0.25, 0.6, -0.4)));
    // The trails that go with the cuts: a downward crescent and a rising one.
    put("attack1-3s", SwordArc(-1.3, 0.9, 22, 40));
    put("attack1-4s", SwordArc(-1.3, 0.9, 16, 36, true));

    auto airSwing = [&](double armF, double sword, double legF, double kneeF) {
        Pose p = swing(armF, sword, 0.1, legF, -0.3);
        p.kneeF = kneeF;
        p.kneeB = 0.8;
        return p;
    };
    put("airattack1", Frame(40, 44, airSwing(-2.7, -2.4, 0.8, 1.2)));
    put("airattack1-2", Frame(40, 44, airSwing(-2.2, -1.6, 0.8, 1.2)));
    put("airattack2", Frame(40, 44, airSwing(-1.2, -0.2, 0.7, 1.0)));
    put("airattack2-2", Frame(40, 44, airSwing(-0.6, 0.6, 0.6, 0.9)));
    put("airattack3", Frame(40, 44, airSwing(-2.0, -1.0, 1.0, 1.6)));
    put("airattack4", Frame(40, 44, airSwing(-1.5, -0.5, 1.0, 1.6)));
    put("airattack5", Frame(40, 44, airSwing(-0.3, 1.2, 0.9, 1.4)));
    put("airattack6", Frame(40, 44, airSwing(-2.9, -2.9, 0.5, 1.0)));
    put("airattack6-2", Frame(40, 44, airSwing(-2.5, -2.0, 0.5, 1.0)));
    put("airattack7", Frame(40, 44, airSwing(-1.0, 0.1, 0.4, 0.6)));

    // Knife throw: reach back, fling, release, recover.
    auto thr = [&](double armF, double elbow, double lean) {
        Pose p;
        p.armF = armF;
        p.elbowF = elbow;
        p.lean = lean;
        p.legF = 0.45;
        p.legB = -0.35;
        p.kneeF = 0.2;
        p.armB = 0.4;
        return p;
    };
    put("throw1", Frame(32, 44, thr(-2.4, -0.6, -0.1)));
    put("throw2-1", Frame(32, 44, thr(-1.9, 0.2, 0.05)));
    put("throw2-2", Frame(32, 44, thr(-1.57, 0.0, 0.2)));
    put("throw2-3", Frame(32, 44, thr(-1.45, -0.1, 0.25)));
    put("throw3", Frame(32, 44, thr(-0.6, 0.4, 0.1)));

    // The knife, pointing right.
    Canvas knife(20, 10);
    knife.Polygon({{6, 3}, {17, 4.2}, {19.5, 5}, {17, 5.8}, {6, 7}}, Rgba(215, 225, 240));
    knife.Line(6, 5, 17, 5, Rgba(255, 255, 255), 1.0);
    knife.Rect(3, 2, 2, 6, Rgba(200, 170, 60));
    knife.Rect(0, 4, 4, 2, Rgba(110, 70, 40));
    knife.Outline(Rgba(30, 30, 50));
    put("knife1", knife);
}

}  // namespace datagen
