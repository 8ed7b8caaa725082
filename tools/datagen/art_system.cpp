// HUD pieces, items, covers, title and loading pictures, effects and the icon.
#include <algorithm>

#include "art_common.h"
#include "font.h"

namespace datagen {
namespace {

Canvas Gem(int size, Rgba colour, bool glow) {
    Canvas c(size, size);
    double m = size / 2.0;
    if (glow) {
        // A soft halo; drawn at half alpha behind the core.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                double d = std::hypot(x + 0.5 - m, y + 0.5 - m) / m;
                if (d >= 1) continue;
                double f = std::pow(1 - d, 1.2);
                int a = int(f * 255);
                c.Set(x, y,
                      a > 0 ? Rgba(int(colour.r * f + 255 * (1 - f) * 0.2), int(colour.g * f), int(colour.b * f), a)
                            : Rgba());
            }
        return c;
    }
    double r = m - 0.6;
    c.Polygon({{m, m - r}, {m + r, m}, {m, m + r}, {m - r, m}}, colour);
    c.Polygon({{m, m - r}, {m + r, m}, {m, m}}, Shade(colour, 1.35));
    c.Polygon({{m - r, m}, {m, m + r}, {m, m}}, Shade(colour, 0.7));
    c.Set(int(m - r / 3), int(m - r / 3), Rgba(255, 255, 255));
    return c;
}

Canvas Heart(int size) {
    Canvas c(size, size);
    double s = size / 36.0;
    c.Circle(12 * s, 13 * s, 8.5 * s, Rgba(230, 40, 70));
    c.Circle(24 * s, 13 * s, 8.5 * s, Rgba(230, 40, 70));
    c.Polygon({{4 * s, 16 * s}, {32 * s, 16 * s}, {18 * s, 32 * s}}, Rgba(230, 40, 70));
    c.Circle(11 * s, 10 * s, 3 * s, Rgba(255, 160, 180));
    c.Outline(Rgba(90, 10, 30));
    return c;
}

Canvas LifePips(int filled) {
    Canvas c(88, 14);
    c.Rect(0, 0, 88, 14, Rgba(20, 20, 40, 170));
    c.RectOutline(0, 0, 88, 14, Rgba(230, 230, 240));
    for (int i = 0; i < 8; ++i) {
        int x = 3 + i * 10 + (i >= 4 ? 2 : 0);
        if (i < filled) {
            c.Rect(x, 3, 8, 8, Rgba(240, 70, 90));
            c.Rect(x, 3, 8, 2, Rgba(255, 170, 180));
        } else {
            c.RectOutline(x, 3, 8, 8, Rgba(120, 120, 150));
        }
    }
    return c;
}

}  // namespace

// The title picture lies under the menus, the score tables, the results' thanks line and the
// notices, so it keeps its detail where none of them write and is plain sky everywhere else: the
// logo and the moon above the tables' headings, the tower at the left edge, the heroine in the lower
// right corner beyond the rows, the thanks line and the restart note, and the ground's edge in the
// gap between the menus and that note. The screens place their texts in the game's shell, out of
// this generator's sight, so the clear zones are kept here; the game's tests hold the picture
// against the texts as the screens draw them.
namespace title {
constexpr int kTextTop = 64;        // the tables' headings start below this row
constexpr int kTextLeft = 18;       // every text starts right of this column
constexpr int kHorizon = 213;       // the ground's edge stays within 212..215
constexpr int kNoteRight = 279;     // the options' restart note ends left of this
constexpr int kHillsLeft = 116;     // right of the menu items
constexpr int kThanksBottom = 193;  // below the thanks line
constexpr int kThanksRight = 236;   // right of the result rows and the thanks line
constexpr double kMoonX = 282, kMoonY = 30, kMoonR = 19, kMoonGlow = 32;
constexpr int kLogoScale = 4;
constexpr int kLogoCentre = 140, kLogoY = 17;
const char* const kLogo = "Quorvane";

namespace {
void DrawSky(Canvas& c) {
    // Deep blue at the top, dusky violet toward the horizon, lighter round the moon.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            Rgba sky = Mix(Rgba(10, 12, 44), Rgba(66, 39, 90), std::pow(std::min(1.0, y / 214.0), 1.3));
            double d = std::hypot(x + 0.5 - kMoonX, y + 0.5 - kMoonY) / kMoonGlow;
            if (d < 1) sky = Mix(sky, Rgba(120, 120, 160), 0.45 * std::pow(1 - d, 2));
            c.Set(x, y, sky);
        }
    // Thin clouds lit by the moon, soft enough at every edge to stay plain behind the texts.
    const struct { double x, y, rx, ry; } clouds[] = {{150, 98, 95, 5}, {236, 126, 70, 4}, {84, 140, 80, 4.5}};
    for (const auto& cl : clouds)
        for (int y = int(cl.y - 4 * cl.ry); y <= int(cl.y + 4 * cl.ry); ++y)
            for (int x = int(cl.x - 3 * cl.rx); x <= int(cl.x + 3 * cl.rx); ++x) {
                double dx = (x + 0.5 - cl.x) / cl.rx, dy = (y + 0.5 - cl.y) / cl.ry;
                c.Blend(x, y, Rgba(112, 92, 150, int(60 * std::exp(-(dx * dx + dy * dy)))));
            }
    // Stars only above the text field, clear of the logo, the moon and the tower's roof.
    const Box logo = TitleLogoBox();
    Rng r(17);
    for (int i = 0; i < 190; ++i) {
        int x = r.Int(320), y = r.Int(kTextTop - 4);
        int a = 90 + r.Int(160);
        bool onLogo = x >= logo.x - 4 && x < logo.x + logo.w + 4 && y >= logo.y - 4 && y < logo.y + logo.h + 4;
        bool onMoon = std::hypot(x + 0.5 - kMoonX, y + 0.5 - kMoonY) < kMoonGlow;
        if (onLogo || onMoon || x < 30) continue;
        c.Blend(x, y, Rgba(255, 250, 225, a));
        if (a > 235)
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                c.Blend(x + dx, y + dy, Rgba(255, 250, 225, 90));
    }
    // The moon, with a few darker seas.
    c.Circle(kMoonX, kMoonY, kMoonR, Rgba(252, 244, 218));
    c.Circle(kMoonX - 6, kMoonY - 5, 5, Rgba(228, 218, 192));
    c.Circle(kMoonX + 5, kMoonY + 4, 3.5, Rgba(232, 222, 196));
    c.Circle(kMoonX - 2, kMoonY + 9, 2.5, Rgba(234, 224, 198));
}

void DrawLand(Canvas& c) {
    // Distant hills rising toward the heroine.
    for (int x = kHillsLeft; x < 320; ++x) {
        double t = (x - kHillsLeft) / double(320 - kHillsLeft);
        int top = int(201 - 26 * t * t + 2 * std::sin(x * 0.11));
        if (x < kThanksRight) top = std::max(top, kThanksBottom);
        for (int y = top; y < 240; ++y) c.Set(x, y, Mix(Rgba(40, 26, 64), Rgba(52, 34, 78), (y - top) / 30.0));
    }
    // The ground, rising at the left to the tower's foot and at the right to the heroine's rock.
    for (int x = 0; x < 320; ++x) {
        double top = kHorizon + 0.5 + 1.5 * std::sin(x * 0.045);
        if (x < kTextLeft + 8) top = std::min(top, 211.0 - (kTextLeft + 8 - x) * 0.6);
        if (x > kNoteRight) top = std::min(top, 213.0 - (x - kNoteRight) * 0.5);
        if (x > kNoteRight + 4) top = std::min(top, 226.0 + 0.004 * (x - 298) * (x - 298));
        for (int y = int(top); y < 240; ++y) c.Set(x, y, Rgba(16, 11, 28));
    }
}

// At the left edge, in front of the text field's margin: a shaft with lit slits, its right side
// catching the moon, and above the text field a belfry and a pointed roof.
void DrawTower(Canvas& c) {
    const Rgba stone(30, 22, 50), lit(62, 52, 92), roof(22, 16, 38), window(250, 205, 120);
    c.Rect(0, 60, kTextLeft - 2, 160, stone);
    for (int y = 70; y < kHorizon; y += 11) c.Rect(0, y, kTextLeft - 4, 1, Rgba(24, 17, 41));
    c.Rect(kTextLeft - 4, 60, 2, 160, lit);
    for (int i = 0; i < 5; ++i) c.Rect(6, 84 + i * 28, 3, 7, Rgba(245, 190, 100));
    c.Polygon({{-2, 36}, {26, 36}, {kTextLeft - 2, 62}, {-2, 62}}, stone);
    c.Rect(4, 42, 7, 12, window);
    c.Circle(7.5, 42, 3.5, window);
    c.Rect(0, 34, 28, 3, lit);
    c.Polygon({{-4, 35}, {30, 35}, {8, 6}}, roof);
    c.Line(8, 7, 29, 34, lit, 1.0);
    c.Rect(8, 0, 1, 7, lit);
    c.Polygon({{9, 0}, {15, 1.5}, {9, 3}}, Rgba(200, 60, 80));
}

// On her rock in the corner, facing the tower and looking up at it, sword lowered. She keeps right
// of the restart note and below the score view's rows.
void DrawHeroine(Canvas& c) {
    FigureLook k;
    k.skin = Rgba(255, 224, 200);
    k.hair = Rgba(200, 205, 225);
    k.cloth = Rgba(40, 120, 170);
    k.legs = Rgba(40, 40, 60);
    k.accent = Rgba(220, 50, 70);
    k.ponytail = true;
    Pose p;
    p.swordOn = true;
    p.swordAngle = 1.3;
    p.swordLength = 13;
    p.armF = 0.35;
    p.elbowF = 0.35;
    p.hairFlow = 1.2;
    p.armB = -0.25;
    p.legF = 0.2;
    p.legB = -0.25;
    p.headTilt = -0.4;
    p.lean = -0.06;
    Canvas fig(100, 100);
    DrawFigure(fig, 50, 98, 1.5, p, k);
    fig.Outline(Rgba(15, 10, 25));
    c.Blit(fig, 298 - 50, 232 - 98, true);
}
}  // namespace
}  // namespace title

Box TitleLogoBox() {
    using namespace title;
    const int w = TextWidth(kLogo, kLogoScale);
    // The drop shadow reaches one scale step right and down.
    return {kLogoCentre - w / 2, kLogoY, w + kLogoScale, 8 * kLogoScale};
}

Canvas TitleScene() {
    Canvas c(320, 240);
    title::DrawSky(c);
    title::DrawLand(c);
    title::DrawTower(c);
    title::DrawHeroine(c);
    return c;
}

Canvas TitlePicture() {
    using namespace title;
    Canvas c = TitleScene();
    const Box logo = TitleLogoBox();
    DrawText(c, logo.x + kLogoScale, logo.y + kLogoScale, kLogo, Rgba(60, 20, 60), kLogoScale);
    DrawText(c, logo.x, logo.y, kLogo, Rgba(255, 240, 200), kLogoScale);
    c.Opaque();
    return c;
}

namespace {

Canvas AdditiveRing() {
    Canvas c(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            double d = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
            double f = std::exp(-std::pow((d - 16) / 2.5, 2));
            int a = int(f * 255);
            if (a > 0) c.Set(x, y, Rgba(int(200 * f), int(230 * f), int(255 * f), a));
        }
    return c;
}

}  // namespace

void MakeSystemArt(Out& out) {
    const std::string s = "dat/system/";
    for (int i = 0; i <= 8; ++i) out.Png(s + "life_" + std::to_string(i) + ".png", LifePips(i));

    const struct {
        const char* core;
        const char* glow;
        int size;
        Rgba colour;
    } gems[] = {
        {"item.png", "item2.png", 9, Rgba(90, 220, 255)},
        {"item_mid.png", "item_mid2.png", 12, Rgba(110, 255, 140)},
        {"item_big.png", "item_big2.png", 14, Rgba(255, 200, 60)},
        {"item_l.png", "item_l2.png", 16, Rgba(255, 90, 200)},
    };
    for (const auto& g : gems) {
        out.Png(s + g.core, Gem(g.size, g.colour, false));
        out.Png(s + g.glow, Gem(g.size, g.colour, true));
    }
    out.Jpeg(s + "title.jpg", TitlePicture(), 90);
    out.Png(s + "save.png", Heart(36));
    out.Png(s + "screen.png", Canvas(320, 240, Rgba(0, 0, 0, 255)));
    {
        Canvas plate(160, 24);
        plate.Rect(0, 0, 160, 24, Rgba(20, 20, 50, 200));
        plate.RectOutline(0, 0, 160, 24, Rgba(230, 220, 180));
        DrawTextCentred(plate, 80, 5, "STAGE 1", Rgba(255, 240, 200), Rgba(60, 30, 60), 2);
        out.Png(s + "stage1.png", plate);
    }
    {
        Canvas leaf(10, 8);
        leaf.Polygon({{0, 4}, {4, 0.5}, {10, 3}, {6, 7.5}}, Rgba(220, 120, 40));
        leaf.Line(1, 4, 9, 3.5, Rgba(150, 70, 20), 1.0);
        out.Png(s + "otiba.png", leaf);
    }
    {
        // Boss bar frame: a label on top, the bar area below left clear.
        Canvas f(120, 20);
        f.Rect(0, 0, 120, 8, Rgba(30, 20, 40, 220));
        f.Rect(0, 8, 3, 12, Rgba(230, 220, 200));
        f.Rect(117, 8, 3, 12, Rgba(230, 220, 200));
        f.Rect(0, 7, 120, 1, Rgba(230, 220, 200));
        DrawText(f, 4, 0, "BOSS", Rgba(255, 120, 120));
        out.Png(s + "enemy_lifebar.png", f);
    }
    {
        // Gauge frame: the fill shows through x 2..80, y 0..5.
        Canvas f(83, 8);
        f.Rect(0, 0, 2, 8, Rgba(230, 230, 240));
        f.Rect(81, 0, 2, 8, Rgba(230, 230, 240));
        f.Rect(0, 6, 83, 2, Rgba(230, 230, 240));
        for (int x = 22; x < 81; x += 20) f.Rect(x, 5, 1, 1, Rgba(230, 230, 240));
        out.Png(s + "timestopbar.png", f);
    }
    {
        Canvas face(10, 10);
        face.Circle(5, 5.5, 4.5, Rgba(255, 224, 200));
        face.Ellipse(5, 2.5, 5, 2.5, Rgba(200, 205, 225));
        face.Rect(6, 5, 1, 2, Rgba(30, 30, 50));
        face.Rect(2, 1, 2, 2, Rgba(220, 50, 70));
        out.Png(s + "kao.png", face);
    }
    {
        // Spotlight, turned about its centre: the beam fills the lower half
        // and the upper half stays black (it is added, not blended).
        Canvas spot(64, 440);
        for (int y = 220; y < 440; ++y) {
            double t = (y - 220) / 220.0;
            double half = 4 + 28 * t;
            for (int x = 0; x < 64; ++x) {
                double d = std::fabs(x + 0.5 - 32) / half;
                if (d >= 1) continue;
                double f = (1 - d * d) * (1 - 0.5 * t);
                int a = int(f * 255);
                if (a > 0) spot.Set(x, y, Rgba(int(255 * f), int(245 * f), int(200 * f), a));
            }
        }
        out.Png(s + "spot.png", spot);
    }

    // Effects.
    {
        Canvas slash(48, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 48; ++x) {
                double u = (x + 0.5) / 48.0, v = std::fabs(y + 0.5 - 6) / 6.0;
                double w = std::sin(u * kPi);
                if (v > w) continue;
                double f = (1 - v / w) * w;
                int a = int(std::min(1.0, f * 1.6) * 255);
                if (a > 0) slash.Set(x, y, Rgba(255, int(240 - 40 * (1 - f)), int(200 + 55 * f), a));
            }
        out.Png("dat/effect/slash.png", slash);
        Canvas slash2 = slash;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 48; ++x) {
                Rgba p = slash2.Get(x, y);
                if (p.a) slash2.Set(x, y, Rgba(p.b, p.g, p.r, p.a));
            }
        out.Png("dat/effect/slash2.png", slash2);
    }
    out.Png("dat/effect/circle.png", AdditiveRing());
    out.Png("dat/effect/moya.png", AdditiveGlow(64, 64, Rgba(255, 200, 255), 2.2));
    {
        Canvas lines(64, 64);
        for (int i = 0; i < 24; ++i) {
            double a = i * 2 * kPi / 24 + (i % 2) * 0.07;
            double r0 = 12 + (i % 3) * 4;
            for (double r = r0; r < 32; r += 0.5) {
                int x = int(32 + std::cos(a) * r), y = int(32 + std::sin(a) * r);
                double f = (r - r0) / (32 - r0);
                int v = int(255 * f);
                if (v > 0) lines.Set(x, y, Rgba(v, v, v, v));
            }
        }
        out.Png("dat/effect/syuutyuu.png", lines);
    }

    {
        Canvas load(320, 240, Rgba(10, 10, 30));
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) load.Set(x, y, Mix(Rgba(10, 10, 30), Rgba(30, 20, 60), y / 239.0));
        DrawTextCentred(load, 160, 100, "Quorvane", Rgba(255, 240, 200), Rgba(60, 20, 60), 3);
        DrawText(load, 200, 212, "Now loading...", Rgba(200, 200, 230));
        load.Opaque();
        out.Png("dat/load.png", load);
    }
    {
        Canvas icon(32, 32);
        icon.Circle(16, 16, 15.5, Rgba(40, 120, 170));
        icon.Circle(16, 16, 13.5, Rgba(20, 30, 70));
        icon.Line(9, 24, 23, 8, Rgba(220, 230, 245), 3.0);
        icon.Line(9, 24, 12, 21, Rgba(200, 160, 60), 3.5);
        DrawText(icon, 5, 6, "Q", Rgba(255, 220, 120), 2);
        out.Png("icon.png", icon);
    }
}

}  // namespace datagen
