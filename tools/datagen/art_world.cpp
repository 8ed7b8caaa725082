// Scenery layers, tile sheets and the lift. Layers are 500x240 and repeat
// seamlessly every 500 px (every 100 px in stage 3, whose layers also move
// with the scroll counter); layer 1 is opaque, layers 2 and 3 are cut-out
// silhouettes.
#include <algorithm>

#include "art_common.h"
#include "maps.h"

namespace datagen {
namespace {

constexpr int kW = 500, kH = 240;

// A ridge line periodic over `period` px, built from whole-cycle sines.
double Ridge(double x, int period, double base, double amp, uint64_t seed) {
    // Seeding a fresh generator on every call draws the same four amplitudes and phases for any x,
    // so the ridge is a fixed curve; each term has k whole cycles over `period`, so Ridge(x +
    // period) equals Ridge(x) and the layer joins at its edges.
    Rng r(seed);
    double y = base;
    for (int k = 1; k <= 4; ++k) {
        double a = r.Range(0.3, 1.0) * amp / k, ph = r.Range(0, 2 * kPi);
        y += a * std::sin(2 * kPi * k * x / period + ph);
    }
    return y;
}

Canvas Sky(Rgba top, Rgba bottom) {
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y) {
        // Dividing by kH - 1 makes row 0 exactly `top` and row 239 exactly `bottom`.
        Rgba col = Mix(top, bottom, y / double(kH - 1));
        for (int x = 0; x < kW; ++x) c.Set(x, y, col);
    }
    return c;
}

// Each column is filled from the floored ridge height down to the canvas bottom. The rim pixel is
// set only when that top row lies inside the canvas: a ridge above the canvas fills the whole
// column with no rim, and one below it draws nothing.
void FillBelow(Canvas& c, const std::function<double(double)>& ridge, Rgba col, Rgba rim) {
    for (int x = 0; x < c.width(); ++x) {
        int top = int(std::floor(ridge(x)));
        for (int y = std::max(0, top); y < c.height(); ++y) c.Set(x, y, col);
        if (top >= 0 && top < c.height()) c.Set(x, top, rim);
    }
}

// Deciduous and pointed trees on a silhouette layer.
void Tree(Canvas& c, double x, double ground, double h, Rgba trunk, Rgba leaves, bool pointed) {
    // The trunk is about a tenth of the height wide (at least 2 px) and 0.45h + 1 tall, so it
    // reaches the ground row; for h = 40 it is 4 px wide, 19 px tall and starts 2 px left of x.
    c.Rect(int(x - h * 0.05), int(ground - h * 0.45), std::max(2, int(h * 0.1)), int(h * 0.45) + 1, trunk);
    if (pointed) {
        for (int i = 0; i < 3; ++i) {
            // Three stacked triangles, each 0.22h higher and 0.09h narrower on each side than the
            // one below; the lowest has its base 0.35h above ground, a half-width of 0.38h and its
            // apex 0.35h above its base.
            double ty = ground - h * (0.35 + 0.22 * i), w = h * (0.38 - 0.09 * i);
            c.Polygon({{x - w, ty}, {x + w, ty}, {x, ty - h * 0.35}}, leaves);
        }
    } else {
        c.Circle(x, ground - h * 0.7, h * 0.3, leaves);
        c.Circle(x - h * 0.2, ground - h * 0.55, h * 0.22, leaves);
        c.Circle(x + h * 0.2, ground - h * 0.58, h * 0.22, leaves);
    }
}

// Repeat-safe drawing: anything near an edge is drawn again one period over.
template <typename F>
void Wrapped(int period, double x, F draw) {
    // The copies one period to each side supply the part of a shape that crosses one edge at the
    // opposite edge, so the layer repeats with no seam.
    draw(x);
    draw(x - period);
    draw(x + period);
}

// Hard-cuts a silhouette: alpha 128 or more becomes 255, anything lower becomes 0. Cleared pixels
// are reset to Rgba() so no stray colour stays under zero alpha; for example alpha 200 becomes 255
// and alpha 127 is cleared.
void Binary(Canvas& c) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            Rgba p = c.Get(x, y);
            p.a = p.a >= 128 ? 255 : 0;
            if (p.a == 0) p = Rgba();
            c.Set(x, y, p);
        }
}

void Stage1Layers(Out& out) {
    Canvas l1 = Sky(Rgba(90, 150, 235), Rgba(200, 230, 255));
    // One generator serves all three stage 1 layers, so every draw shifts the ones after it:
    // adding a cloud moves every tree.
    Rng r(101);
    for (int i = 0; i < 7; ++i) {  // soft clouds
        double x = r.Range(0, kW), y = r.Range(20, 110), w = r.Range(30, 70);
        Wrapped(kW, x, [&](double xx) {
            l1.Ellipse(xx, y, w, w * 0.28, Rgba(255, 255, 255, 200));
            l1.Ellipse(xx + w * 0.4, y - 6, w * 0.5, w * 0.25, Rgba(255, 255, 255, 200));
        });
    }
    FillBelow(
        l1, [](double x) { return Ridge(x, kW, 150, 30, 11); }, Rgba(140, 160, 210), Rgba(170, 190, 230));
    FillBelow(
        l1, [](double x) { return Ridge(x, kW, 185, 14, 12); }, Rgba(120, 170, 150), Rgba(150, 200, 170));
    out.Png("dat/background_stage1.png", l1);

    Canvas l2(kW, kH);
    FillBelow(
        l2, [](double x) { return Ridge(x, kW, 170, 22, 13); }, Rgba(80, 140, 90), Rgba(110, 170, 110));
    for (int i = 0; i < 18; ++i) {
        // 18 trees, about 27.8 px apart and jittered by up to 8 px. Their ground is the same ridge
        // as the hill fill (seed 13) sampled at the unshifted x and sunk 4 px, so the trunks start
        // inside the hill.
        double x = i * kW / 18.0 + r.Range(-8, 8);
        Wrapped(kW, x, [&](double xx) {
            Tree(l2, xx, Ridge(x, kW, 170, 22, 13) + 4, r.Range(30, 44), Rgba(70, 90, 60), Rgba(70, 130, 80),
                 i % 3 == 0);
        });
    }
    // Runs after all drawing, so the soft edges of circles and polygons become hard cut-outs.
    Binary(l2);
    out.Png("dat/background2_stage1.png", l2);

    Canvas l3(kW, kH);
    FillBelow(
        l3, [](double x) { return Ridge(x, kW, 214, 10, 14); }, Rgba(50, 100, 50), Rgba(90, 150, 70));
    for (int i = 0; i < 9; ++i) {
        double x = i * kW / 9.0 + r.Range(-12, 12);
        Wrapped(kW, x,
                [&](double xx) { Tree(l3, xx, 222, r.Range(60, 90), Rgba(70, 50, 40), Rgba(40, 100, 50), false); });
    }
    Binary(l3);
    out.Png("dat/background3_stage1.png", l3);
}

void Stage2Layers(Out& out) {
    // Autumn forest: warm haze far away, dense trunks near.
    Canvas l1 = Sky(Rgba(250, 200, 130), Rgba(200, 120, 70));
    Rng r(202);
    l1.Circle(380, 70, 26, Rgba(255, 240, 200, 220));
    FillBelow(
        l1, [](double x) { return Ridge(x, kW, 140, 20, 21); }, Rgba(170, 100, 70), Rgba(200, 130, 90));
    for (int i = 0; i < 25; ++i) {
        // 25 trees 20 px apart span the whole 500 px period.
        double x = i * 20.0 + r.Range(-5, 5);
        Wrapped(kW, x,
                [&](double xx) { Tree(l1, xx, 190, r.Range(40, 60), Rgba(130, 80, 60), Rgba(190, 110, 60), true); });
    }
    l1.Opaque();
    out.Png("dat/background_stage2.png", l1);

    // This file is the middle layer: trunks and round canopies.
    Canvas mid(kW, kH);
    for (int i = 0; i < 12; ++i) {
        // The height is drawn outside the lambda, so all three wrapped copies of a tree share it.
        double x = i * kW / 12.0 + r.Range(-10, 10), h = r.Range(90, 130);
        Wrapped(kW, x, [&](double xx) { Tree(mid, xx, 240, h, Rgba(110, 70, 50), Rgba(200, 120, 40), false); });
    }
    // The ground strip is filled after the trees and covers their trunk feet at the bottom of the
    // layer.
    FillBelow(
        mid, [](double x) { return Ridge(x, kW, 220, 6, 22); }, Rgba(140, 80, 40), Rgba(180, 110, 50));
    Binary(mid);
    out.Png("dat/background3_stage2.png", mid);

    // And this one the near layer: heavy branches and hanging leaves.
    Canvas near(kW, kH);
    for (int i = 0; i < 5; ++i) {
        // One branch in each 100 px band, offset by 0 to 30 px.
        double x = i * 100.0 + r.Range(0, 30);
        Wrapped(kW, x, [&](double xx) {
            near.Rect(int(xx), 0, 14, kH, Rgba(80, 50, 35));
            near.Line(xx + 7, 40, xx + 60, 10, Rgba(80, 50, 35), 5);
            near.Ellipse(xx + 50, 10, 34, 16, Rgba(170, 70, 30));
            near.Ellipse(xx - 20, 30, 28, 12, Rgba(190, 90, 40));
        });
    }
    Binary(near);
    out.Png("dat/background2_stage2.png", near);
}

void Stage3Layers(Out& out) {
    // Ruins under the moon. Layers 2-4 repeat every 100 px.
    Canvas l1 = Sky(Rgba(15, 15, 50), Rgba(60, 40, 90));
    Rng r(303);
    for (int i = 0; i < 90; ++i) {
        // Stars stay in the top 150 rows, above the hills.
        int x = r.Int(kW), y = r.Int(150);
        l1.Set(x, y, Rgba(255, 255, 230, 150 + r.Int(100)));
    }
    l1.Circle(120, 60, 24, Rgba(250, 245, 210));
    l1.Circle(112, 55, 5, Rgba(225, 220, 190));
    FillBelow(
        l1, [](double x) { return Ridge(x, kW, 175, 18, 31); }, Rgba(40, 35, 70), Rgba(60, 55, 100));
    l1.Opaque();
    out.Png("dat/background_stage3.png", l1);

    Canvas l2(kW, kH);  // broken colonnade
    // Copies every 100 px; 100 divides 500, so the 500 px layer still repeats seamlessly while the
    // pattern itself repeats every 100 px.
    for (int x0 = 0; x0 < kW; x0 += 100) {
        l2.Rect(x0 + 20, 110, 14, 130, Rgba(70, 65, 110));
        l2.Rect(x0 + 16, 104, 22, 8, Rgba(80, 75, 120));
        l2.Rect(x0 + 70, 140, 12, 100, Rgba(70, 65, 110));
        l2.Rect(x0 + 66, 134, 20, 7, Rgba(80, 75, 120));
        l2.Rect(x0, 200, 100, 40, Rgba(55, 50, 90));
    }
    Binary(l2);
    out.Png("dat/background2_stage3.png", l2);

    Canvas l3(kW, kH);  // near arches
    for (int x0 = 0; x0 < kW; x0 += 100) {
        l3.Rect(x0, 60, 100, 16, Rgba(45, 40, 70));
        l3.Rect(x0 + 4, 76, 16, 164, Rgba(45, 40, 70));
        l3.Ellipse(x0 + 60, 76, 36, 18, Rgba(45, 40, 70));
        l3.Ellipse(x0 + 60, 80, 30, 16, Rgba(0, 0, 0, 0));
    }
    // Carve the arch openings (the ellipse above only marked them).
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // x % 100 gives the same opening in every 100 px copy: an ellipse centred at column 60
            // with radii 30 and 18 around row 92, plus every row below 92 between columns 30 and
            // 90. For example x = 130 gives dx = (30.5 - 60) / 30, about -0.98, so it is cleared.
            // The lintel ellipse's 36 px radius leaves 6 px of stone at each side, and the pillar
            // at columns 4..19 is untouched.
            double dx = (x % 100 + 0.5 - 60) / 30.0, dy = (y + 0.5 - 92) / 18.0;
            if (dx * dx + dy * dy < 1.0 || (std::fabs(dx) < 1.0 && y > 92)) l3.Set(x, y, Rgba());
        }
    Binary(l3);
    out.Png("dat/background3_stage3.png", l3);

    // Foreground mist, drawn added at 200: dark almost everywhere.
    Canvas fog(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The wave repeats every 100 px in x and slants with y; the Gaussian band peaks at row
            // 200 and has fallen to about 0.018 by row 140. Alpha and colour are both scaled by v.
            double f = 0.5 + 0.5 * std::sin(2 * kPi * x / 100.0 + y * 0.05);
            double band = std::exp(-std::pow((y - 200) / 30.0, 2));
            double v = f * band;
            int a = int(v * 255);
            fog.Set(x, y, a > 0 ? Rgba(int(40 * v), int(50 * v), int(90 * v), a) : Rgba());
        }
    out.Png("dat/background4_stage3.png", fog);
}

void Stage4Layers(Out& out) {
    // The tower at night: red dusk far away, battlements near.
    Canvas l1 = Sky(Rgba(40, 10, 30), Rgba(140, 50, 50));
    Rng r(404);
    for (int i = 0; i < 60; ++i) l1.Set(r.Int(kW), r.Int(120), Rgba(255, 220, 220, 180));
    FillBelow(
        l1, [](double x) { return Ridge(x, kW, 190, 12, 41); }, Rgba(50, 20, 40), Rgba(80, 30, 50));
    for (int i = 0; i < 6; ++i) {  // distant towers
        // Six towers 83.3 px apart starting at x = 20; the last spans about 433..459, so none
        // crosses an edge and no wrapping is needed.
        double x = i * kW / 6.0 + 20;
        l1.Rect(int(x), 120, 18, 80, Rgba(60, 25, 45));
        l1.Polygon({{x - 4, 120}, {x + 22, 120}, {x + 9, 96}}, Rgba(60, 25, 45));
        l1.Rect(int(x) + 7, 135, 4, 6, Rgba(250, 200, 90));
    }
    l1.Opaque();
    out.Png("dat/background_stage4.png", l1);

    Canvas l2(kW, kH);  // the castle wall with windows
    // Ten 50 px wall blocks, each with two 15 px merlons on top.
    for (int x0 = 0; x0 < kW; x0 += 50) {
        l2.Rect(x0, 150, 50, 90, Rgba(90, 50, 60));
        l2.Rect(x0 + 5, 140, 15, 10, Rgba(90, 50, 60));
        l2.Rect(x0 + 30, 140, 15, 10, Rgba(90, 50, 60));
    }
    Binary(l2);
    // The windows are drawn after the cut, one per 100 px.
    for (int x0 = 0; x0 < kW; x0 += 100) l2.Rect(x0 + 40, 175, 8, 14, Rgba(255, 210, 100));
    out.Png("dat/background2_stage4.png", l2);

    Canvas l3(kW, kH);  // iron railings and chains close by
    // Posts every 25 px, with rails at rows 200 and 228.
    for (int x = 0; x < kW; x += 25) l3.Rect(x, 196, 3, 44, Rgba(40, 30, 40));
    l3.Rect(0, 200, kW, 3, Rgba(40, 30, 40));
    l3.Rect(0, 228, kW, 3, Rgba(40, 30, 40));
    // Four chains 125 px apart, each a column of 20 links spaced 6 px from the top down to row
    // 117.
    for (int x0 = 0; x0 < kW; x0 += 125)
        for (int y = 0; y < 120; y += 6) l3.EllipseOutline(x0 + 60, y + 3, 2.5, 3.5, Rgba(60, 50, 60), 1.5);
    Binary(l3);
    out.Png("dat/background3_stage4.png", l3);
}

struct TilePalette {
    Rgba grass, grassDark, dirt, dirtDark, stone, stoneDark, plank, plankDark;
};

// Stage 4 and any other stage number fall to the default palette.
TilePalette PaletteFor(int stage) {
    switch (stage) {
    case 1:
        return {{110, 200, 80},  {60, 140, 50},   {150, 105, 70}, {110, 75, 50},
                {160, 160, 170}, {100, 100, 115}, {200, 150, 90}, {130, 90, 50}};
    case 2:
        return {{220, 150, 60},  {170, 90, 40}, {110, 80, 60},  {80, 55, 40},
                {130, 120, 100}, {90, 80, 70},  {180, 120, 70}, {110, 70, 40}};
    case 3:
        return {{120, 120, 170}, {80, 80, 130}, {80, 75, 110},   {55, 50, 80},
                {130, 125, 160}, {80, 75, 110}, {150, 130, 110}, {90, 75, 60}};
    default:
        return {{170, 80, 80},   {110, 50, 60}, {110, 60, 70},   {75, 40, 50},
                {150, 100, 100}, {95, 60, 65},  {170, 140, 110}, {100, 80, 60}};
    }
}

void SolidCell(Canvas& c, int ox, int oy, int code, int stage, const TilePalette& p) {
    // The brick code differs by stage (3, 7 or 9). Other multiples of 3 except 3 are bricks too,
    // so in stage 1 code 3 is dirt and codes 6 and 9 are bricks, while in stage 2 code 3 is a
    // brick because it equals the stage's brick code.
    const int top = 1, block = (stage == 2 ? 3 : stage == 4 ? 7 : 9);
    // Seeding from stage and code gives each cell fixed speckles that differ between codes and
    // stages.
    Rng r(uint64_t(stage) * 1000 + uint64_t(code));
    bool isBlock = (code == block) || (code % 3 == 0 && code != 3);
    Rgba base = isBlock ? p.stone : p.dirt, dark = isBlock ? p.stoneDark : p.dirtDark;
    c.Rect(ox, oy, 16, 16, base);
    if (isBlock) {  // bricks
        for (int row = 0; row < 2; ++row) {
            // Two 8 px brick courses, each with a mortar line on its last row (rows 7 and 15) and
            // the vertical joint shifted by 8 px in the second course.
            c.Rect(ox, oy + row * 8 + 7, 16, 1, dark);
            int off = row ? 8 : 0;
            c.Rect(ox + off, oy + row * 8, 1, 7, dark);
        }
        c.Rect(ox, oy, 16, 1, Shade(base, 1.25));
    } else {
        // r.Int(15) keeps each 2 px dash inside the cell; rows 3..14 leave room under the crust.
        for (int i = 0; i < 6; ++i) c.Rect(ox + r.Int(15), oy + 3 + r.Int(12), 2, 1, dark);
        for (int i = 0; i < 3; ++i) c.Set(ox + r.Int(16), oy + 3 + r.Int(12), Shade(base, 1.2));
    }
    // Only codes 1 and 4 get the grass crust, whether they are dirt or bricks.
    if (code == top || code == 4) {  // the walkable crust
        c.Rect(ox, oy, 16, 4, p.grass);
        // Even columns 0..14 get blades 1, 3, 2, 1, 3, 2, 1, 3 px long, from (x * 7) % 3.
        for (int x = 0; x < 16; x += 2) c.Rect(ox + x, oy + 4, 1, 1 + (x * 7 % 3), p.grassDark);
        c.Rect(ox, oy, 16, 1, Shade(p.grass, 1.3));
    }
    c.RectOutline(ox, oy, 16, 16, WithAlpha(Shade(dark, 0.7), 90));
}

void PlankCell(Canvas& c, int ox, int oy, int which, const TilePalette& p) {
    // Only the top row collides, so the plank sits at the top of the cell.
    c.Rect(ox, oy, 16, 4, p.plank);
    c.Rect(ox, oy, 16, 1, Shade(p.plank, 1.3));
    c.Rect(ox, oy + 4, 16, 1, p.plankDark);
    // `which` cycles 0, 1, 2 over consecutive platform codes: a left support, a diagonal brace, a
    // right support.
    if (which == 0) c.Rect(ox + 2, oy + 5, 2, 9, WithAlpha(p.plankDark, 200));
    if (which == 2) c.Rect(ox + 12, oy + 5, 2, 9, WithAlpha(p.plankDark, 200));
    if (which == 1) c.Line(ox + 3, oy + 5, ox + 12, oy + 12, WithAlpha(p.plankDark, 140), 1.0);
    c.Rect(ox + 4, oy + 1, 1, 1, p.plankDark);
    c.Rect(ox + 11, oy + 1, 1, 1, p.plankDark);
}

void DecorCell(Canvas& c, int ox, int oy, int which, int stage) {
    // Scenery standing on the ground; it never collides.
    switch (which) {
    case 0:
        for (int i = 0; i < 5; ++i)
            c.Line(ox + 3 + i * 2.5, oy + 15.5, ox + 2 + i * 3, oy + 9 + (i % 2) * 2, Rgba(70, 150, 60), 1.0);
        break;
    case 1: {
        Rgba petal = stage == 3 ? Rgba(200, 200, 255) : stage == 4 ? Rgba(250, 120, 120) : Rgba(250, 230, 90);
        c.Line(ox + 8, oy + 15.5, ox + 8, oy + 8, Rgba(60, 140, 60), 1.0);
        c.Circle(ox + 8, oy + 7, 2.5, petal);
        c.Set(ox + 8, oy + 7, Rgba(255, 255, 255));
        break;
    }
    default:
        c.Ellipse(ox + 8, oy + 13.5, 5, 2.8, Rgba(120, 120, 130));
        c.Ellipse(ox + 7, oy + 12.5, 2.5, 1.2, Rgba(170, 170, 180));
        break;
    }
}

void TileSheet(Out& out, int stage) {
    Canvas sheet(256, 256);
    TilePalette p = PaletteFor(stage);
    // One row per stage listing the codes that show the grass tuft, the flower and the stone, in
    // that order.
    static const int decor[4][3] = {{8, 11, 12}, {7, 8, 9}, {5, 6, 7}, {8, 9, 10}};
    for (int code = 1; code < 256; ++code) {
        // Code 0 is never drawn, so the top-left cell of the sheet stays empty; code n sits at
        // column n % 16, row n / 16.
        int ox = 16 * (code % 16), oy = 16 * (code / 16);
        Cell k = ClassOf(stage, code);
        if (k == Cell::Solid) {
            SolidCell(sheet, ox, oy, code, stage, p);
        } else if (k == Cell::Platform) {
            // The first platform code differs by stage. A code below it gives a negative remainder
            // in C++; for example stage 3 code 4 gives (4 - 12) % 3 = -2, which falls back to the
            // brace.
            int first = (stage == 1 ? 5 : stage == 3 ? 12 : 4);
            int which = (code - first) % 3;
            PlankCell(sheet, ox, oy, which < 0 ? 1 : which, p);
        } else {
            // Non-solid, non-platform codes found in no decor row stay transparent.
            for (int i = 0; i < 3; ++i)
                if (decor[stage - 1][i] == code) DecorCell(sheet, ox, oy, i, stage);
        }
    }
    out.Png("dat/map_stage" + std::to_string(stage) + ".png", sheet);
}

}  // namespace

void MakeWorldArt(Out& out) {
    Stage1Layers(out);
    Stage2Layers(out);
    Stage3Layers(out);
    Stage4Layers(out);
    for (int s = 1; s <= 4; ++s) TileSheet(out, s);

    Canvas lift(48, 10);
    lift.Rect(0, 0, 48, 10, Rgba(120, 125, 140));
    lift.Rect(0, 0, 48, 2, Rgba(200, 205, 215));
    // Six yellow chevrons 8 px apart, each slanting down to the left.
    for (int x = 2; x < 48; x += 8)
        lift.Polygon({{double(x), 3}, {x + 4.0, 3}, {x + 1.0, 9}, {x - 3.0, 9}}, Rgba(230, 190, 60));
    lift.RectOutline(0, 0, 48, 10, Rgba(40, 40, 50));
    out.Png("dat/object/lift.png", lift);
}

}  // namespace datagen
