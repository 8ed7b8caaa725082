// Ordinary enemies, the four bosses and every enemy shot. Stored frames face
// right; the drawing code mirrors them.
#include <algorithm>

#include "art_common.h"

namespace datagen {
namespace {

// Outline colour passed to Canvas::Outline for most sprites here; the star, big wings and ice
// pillar use their own outline colours, and the coin, leaf, thorn, orbs and glows get no outline.
const Rgba kInk(28, 20, 36);

// Nearest-neighbour rotation by inverse mapping: each output pixel centre is measured from the
// output centre, shifted by (dx, dy), turned back by angle and read from the source at the floor
// of the result. The source centre lands at the output centre plus (dx, dy), and since y grows
// downward a positive angle turns the picture clockwise on screen. Output and source sizes may
// differ, which crops or pads around the centres.
Canvas Rotate(const Canvas& src, int w, int h, double angle, double dx = 0, double dy = 0) {
    Canvas out(w, h);
    double ca = std::cos(angle), sa = std::sin(angle);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double px = x + 0.5 - w / 2.0 - dx, py = y + 0.5 - h / 2.0 - dy;
            // Example: source 72x72, output 72x40, dy 6; output pixel (36, 26) gives px 0.5, py
            // 0.5, which reads source pixel (36, 36), the source centre.
            double sx = ca * px + sa * py + src.width() / 2.0;
            double sy = -sa * px + ca * py + src.height() / 2.0;
            out.Set(x, y, src.Get(int(std::floor(sx)), int(std::floor(sy))));
        }
    return out;
}

// A 24x24 ball; the seed only feeds the small random jitter of the tuft angles, so kedama and
// kedama2 differ in their fur as well as colour.
Canvas Fuzzball(Rgba body, Rgba eye, int seed) {
    Canvas c(24, 24);
    Rng rng(uint64_t(seed) * 7919u + 3u);
    for (int i = 0; i < 14; ++i) {  // tufts of fur around the rim
        double a = i * 2 * kPi / 14 + rng.Range(-0.1, 0.1);
        c.Line(12, 12, 12 + std::cos(a) * 11.3, 12 + std::sin(a) * 11.3, Shade(body, 0.8), 2.2);
    }
    // The tufts run from the centre to radius 11.3 and are drawn first; this body circle of radius
    // 8.5 covers their inner part, leaving only the fur fringe outside it.
    c.Circle(12, 12, 8.5, body);
    c.Circle(10, 10, 4, Shade(body, 1.25));
    // One eye, off-centre, so the spin can be seen.
    c.Circle(15.5, 11, 3.0, Rgba(255, 255, 255));
    c.Circle(16.3, 11, 1.6, eye);
    c.Line(5, 16, 9, 17, Shade(body, 0.55), 1.2);
    c.Outline(kInk);
    return c;
}

// Starts from the default FigureLook, so skin, outline colour, ponytail, hat and skirt keep their
// defaults; only the colours set here change.
FigureLook FairyLook(Rgba dress, Rgba hair) {
    FigureLook k;
    k.cloth = dress;
    k.cloth2 = Rgba(255, 250, 235);
    k.hair = hair;
    k.legs = Rgba(250, 230, 215);
    k.accent = Shade(dress, 1.4);
    return k;
}

// A fairy of height about 40 * scale with wings behind her.
Canvas Fairy(int w, int h, const FigureLook& k, const Pose& p, double scale, double flap, Rgba wing, double footY = -1,
             double wingSize = 11) {
    Canvas c(w, h);
    // A negative footY puts the feet on the centre of the bottom pixel row, h - 0.5.
    double fy = footY < 0 ? h - 0.5 : footY;
    double shoulderY = fy - 26 * scale;
    // Wings are drawn before the figure so the body covers their root; they sit 26 * scale above
    // the feet and 2 * scale behind the centre line, toward -x, away from the facing. Example: the
    // 40x30 flying frames with footY 28.5 and scale 0.62 attach the wings at (18.76, 12.38).
    DrawWings(c, w / 2.0 - 2 * scale, shoulderY, wingSize * scale, flap, wing);
    DrawFigure(c, w / 2.0, fy, scale, p, k);
    // Outline runs once after wings and body, so both share one ink edge.
    c.Outline(kInk);
    return c;
}

// Builds a whole pose from two numbers: the back arm swings opposite at 70 percent of the front
// arm, the legs mirror each other and both knees bend 0.3. Example: FairyPose(-0.9, 0.7) gives
// armF -0.9, armB 0.63, legF 0.7, legB -0.7.
Pose FairyPose(double arms, double legs) {
    Pose p;
    p.armF = arms;
    p.armB = -arms * 0.7;
    p.legF = legs;
    p.legB = -legs;
    p.kneeF = 0.3;
    p.kneeB = 0.3;
    return p;
}

Canvas Flower(Rgba petal, Rgba centre, double open, bool shooting, int sway) {
    Canvas c(32, 40);
    // sway shifts the head sideways by whole pixels and below also turns the petal ring by 0.2 rad
    // per unit; the stem always starts at the bottom centre (16, 39), so it leans toward the head.
    double cx = 16 + sway, top = 12;
    c.Line(16, 39, cx, top + 4, Rgba(60, 150, 60), 3.0);  // stem
    c.Ellipse(10, 30, 6, 2.6, Rgba(70, 170, 70));         // leaves
    c.Ellipse(22, 26, 6, 2.6, Rgba(70, 170, 70));
    int petals = 7;
    for (int i = 0; i < petals; ++i) {
        double a = i * 2 * kPi / petals + 0.2 * sway;
        // open pushes the seven petals outward from radius 6; with open 2.2 their centres are 8.2
        // px out and the 4.2 px petals reach about 12.4 px from the head centre.
        c.Ellipse(cx + std::cos(a) * (6 + open), top + std::sin(a) * (6 + open), 4.2, 4.2, petal);
    }
    c.Circle(cx, top, 5.5, centre);
    // Shooting frames replace the two eye dots with a mouth drawn over the centre disc.
    if (shooting) {
        c.Circle(cx, top, 3.2, Rgba(90, 20, 30));  // open mouth
        c.Circle(cx, top, 1.5, Rgba(255, 230, 120));
    } else {
        c.Rect(int(cx) - 2, int(top) - 2, 1, 2, kInk);
        c.Rect(int(cx) + 2, int(top) - 2, 1, 2, kInk);
    }
    c.Outline(kInk);
    return c;
}

// The bucket creature: a wooden pail, and when it stands up the thing
// inside shows its legs.
Canvas Bucket(int h, int mode, int phase) {
    // mode 0 hanging, 1 falling, 2 standing (short), 3 walking (tall)
    Canvas c(24, h);
    // The sprite is stacked up from the bottom row: legLen px of legs, then a 20 px pail. Example:
    // h 30 in mode 2 gives bottom 29, pailBot 25, pailTop 5; h 46 in mode 3 gives pailBot 29,
    // pailTop 9.
    double bottom = h - 1;
    // Only standing and walking show legs; hanging and falling pails rest their base on the bottom
    // row.
    double legLen = (mode == 3) ? 16 : (mode == 2 ? 4 : 0);
    double pailTop = bottom - legLen - 20, pailBot = bottom - legLen;
    if (mode == 0) {  // rope up to the top edge
        c.Line(12, 0, 12, pailTop, Rgba(170, 140, 90), 1.2);
    }
    if (legLen > 0) {
        // Walking legs swing by sin(phase * 2pi / 3) * 3 in opposite directions, so phases 0, 1, 2
        // give offsets 0, about 2.6 and about -2.6 and the walk repeats every three frames;
        // standing legs stay straight.
        double s = (mode == 3) ? std::sin(phase * 2 * kPi / 3) * 3 : 0;
        c.Line(9, pailBot - 1, 9 + s, bottom, Rgba(90, 160, 90), 2.5);
        c.Line(15, pailBot - 1, 15 - s, bottom, Rgba(70, 140, 70), 2.5);
    }
    c.Polygon({{3, pailTop}, {21, pailTop}, {18.5, pailBot}, {5.5, pailBot}}, Rgba(150, 100, 55));
    // Hoops every 6 px, starting 5 px below the rim and stopping short of 2 px above the base;
    // with pailTop 5 and pailBot 25 they fall on rows 10, 16 and 22.
    for (double y = pailTop + 5; y < pailBot - 2; y += 6) c.Line(4.5, y, 19.5, y, Rgba(90, 90, 100), 1.2);
    c.Line(3, pailTop + 0.5, 21, pailTop + 0.5, Rgba(110, 70, 40), 1.5);
    // The eyes peeking over the rim.
    if (mode != 0 || phase > 0) {
        double ey = pailTop - (mode == 0 ? 0 : 2);
        c.Ellipse(12, ey, 6, 3.5, Rgba(90, 170, 90));
        c.Rect(9, int(ey) - 1, 2, 2, Rgba(255, 255, 255));
        c.Rect(14, int(ey) - 1, 2, 2, Rgba(255, 255, 255));
        c.Rect(10, int(ey) - 1, 1, 1, kInk);
        c.Rect(15, int(ey) - 1, 1, 1, kInk);
    }
    if (mode == 1) {  // wind lines while falling
        c.Line(2, pailTop - 6, 2, pailTop - 1, Rgba(230, 230, 255, 180), 1);
        c.Line(22, pailTop - 6, 22, pailTop - 1, Rgba(230, 230, 255, 180), 1);
    }
    c.Outline(kInk);
    return c;
}

Canvas Windmill(Rgba a, Rgba b) {
    Canvas c(28, 28);
    for (int i = 0; i < 4; ++i) {
        double ang = i * kPi / 2;
        double ca = std::cos(ang), sa = std::sin(ang);
        // P maps blade-local coordinates, u along the blade and v across it, into the canvas by
        // turning them through ang about the hub at (14, 14), so one quad serves for all four
        // blades; colours alternate b, a, b, a.
        auto P = [&](double u, double v) { return std::make_pair(14 + ca * u - sa * v, 14 + sa * u + ca * v); };
        c.Polygon({P(1, 0), P(13, -1), P(12, 6), P(3, 3)}, (i % 2) ? a : b);
    }
    c.Circle(14, 14, 3, Rgba(250, 240, 200));
    c.Circle(16.5, 8, 1.5, Rgba(255, 255, 255));  // a notch that shows the turning
    c.Outline(kInk);
    return c;
}

Canvas Bird(double wing) {
    Canvas c(24, 20);
    c.Ellipse(12, 12, 7, 4.5, Rgba(90, 110, 190));
    c.Circle(18, 9, 3.5, Rgba(90, 110, 190));
    // The beak triangle reaches the right edge at x 24, the facing side.
    c.Polygon({{21, 8.5}, {24, 10}, {21, 11}}, Rgba(250, 190, 60));
    c.Rect(18, 8, 1, 1, Rgba(255, 255, 255));
    // wing moves the two outer wing corners: at 1.0 the tip rises to y 2, at -0.6 it drops to
    // about y 16.4, giving the three flap frames.
    c.Polygon({{8, 11}, {15, 11}, {10 + wing * 2, 11 - 9 * wing}, {5, 11 - 6 * wing}}, Rgba(70, 90, 170));
    c.Polygon({{5, 12}, {0, 9}, {1, 14}}, Rgba(70, 90, 170));
    c.Outline(kInk);
    return c;
}

Canvas Star(double phase) {
    Canvas c(20, 20);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices alternate between outer radius 9.3 and inner radius 4.0, starting straight
        // up at -pi/2; phase turns the whole star, so hosi2 is hosi1 turned by 0.3 rad.
        double r = (i % 2) ? 4.0 : 9.3;
        double a = -kPi / 2 + i * kPi / 5 + phase;
        pts.push_back({10 + std::cos(a) * r, 10 + std::sin(a) * r});
    }
    c.Polygon(pts, Rgba(255, 210, 60));
    c.Circle(10, 10, 3.5, Rgba(255, 250, 190));
    c.Rect(8, 8, 1, 2, kInk);
    c.Rect(11, 8, 1, 2, kInk);
    c.Outline(Rgba(120, 70, 10));
    return c;
}

// ---- bosses ---------------------------------------------------------------

FigureLook IceMage() {
    // Boss looks also start from the defaults and override colours; only the ice mage and the
    // witch set a hat, and only the acrobat drops the skirt and adds a ponytail.
    FigureLook k;
    k.cloth = Rgba(150, 200, 240);
    k.cloth2 = Rgba(255, 255, 255);
    k.hair = Rgba(120, 170, 230);
    k.legs = Rgba(70, 100, 160);
    k.accent = Rgba(60, 200, 230);
    k.hat = true;
    k.hatColour = Rgba(230, 240, 255);
    return k;
}
FigureLook Acrobat() {
    FigureLook k;
    k.cloth = Rgba(70, 150, 70);
    k.cloth2 = Rgba(240, 200, 80);
    k.hair = Rgba(200, 90, 40);
    k.legs = Rgba(50, 80, 40);
    k.accent = Rgba(240, 120, 40);
    k.skirt = false;
    k.ponytail = true;
    return k;
}
FigureLook GoldBlade() {
    FigureLook k;
    k.cloth = Rgba(200, 160, 50);
    k.cloth2 = Rgba(120, 40, 40);
    k.hair = Rgba(250, 230, 150);
    k.legs = Rgba(100, 70, 30);
    k.accent = Rgba(150, 30, 40);
    return k;
}
FigureLook Witch() {
    FigureLook k;
    k.cloth = Rgba(90, 40, 120);
    k.cloth2 = Rgba(230, 120, 40);
    k.hair = Rgba(40, 20, 50);
    k.legs = Rgba(40, 20, 50);
    k.accent = Rgba(250, 90, 40);
    k.hat = true;
    k.hatColour = Rgba(60, 20, 80);
    return k;
}

Canvas Boss(int w, int h, const FigureLook& k, const Pose& p, double scale, double footY = -1,
            std::function<void(Canvas&)> extra = nullptr) {
    Canvas c(w, h);
    // extra, when given, is drawn first so it sits behind the figure, and the single Outline
    // afterwards edges it too; a negative footY again puts the feet on the bottom row at h - 0.5.
    if (extra) extra(c);
    DrawFigure(c, w / 2.0, footY < 0 ? h - 0.5 : footY, scale, p, k);
    c.Outline(kInk);
    return c;
}

void FlameWings(Canvas& c, double x, double y, double s, double flap) {
    for (int i = 0; i < 3; ++i) {
        // Three flame triangles fan out from (x, y), each 0.45 rad further round, with tips 22 * s
        // px away on the -x side, behind the right-facing figure. With flap 0 the tip angles are
        // -0.6, -1.05 and -1.5 rad, so the last points almost straight up; a positive flap lowers
        // all three. The green channel rises 110, 150, 190 from first to last.
        double a = -0.6 - i * 0.45 + flap;
        double ex = x - std::cos(a) * 22 * s, ey = y + std::sin(a) * 22 * s;
        c.Polygon({{x, y}, {ex, ey}, {x - 6 * s, y + 8 * s}}, Rgba(240, 110 + i * 40, 40, 220));
    }
}

}  // namespace

void MakeEnemyArt(Out& out) {
    const std::string e = "dat/enemy/";
    // Each picture is written under dat/enemy/ at the given relative path with a .png suffix.
    auto put = [&](const std::string& rel, const Canvas& c) { out.Png(e + rel + ".png", c); };

    put("kedama", Fuzzball(Rgba(240, 150, 190), Rgba(60, 20, 40), 1));
    put("kedama2", Fuzzball(Rgba(150, 220, 250), Rgba(20, 40, 90), 2));
    put("huusya", Windmill(Rgba(240, 90, 90), Rgba(250, 230, 110)));

    // Flying fairy (pink), walking fairy (green), dashing fairy (orange).
    FigureLook pink = FairyLook(Rgba(240, 120, 170), Rgba(250, 220, 120));
    FigureLook green = FairyLook(Rgba(90, 190, 100), Rgba(120, 80, 50));
    FigureLook orange = FairyLook(Rgba(245, 150, 50), Rgba(180, 40, 40));
    Rgba wingBlue(190, 230, 255);
    // Flying frames are wider than tall, with feet at 28.5 rather than the bottom row and larger
    // wings of size 13 at scale 0.62.
    put("fairly/fly1", Fairy(40, 30, pink, FairyPose(-0.9, 0.7), 0.62, 0.0, wingBlue, 28.5, 13));
    put("fairly/fly2", Fairy(40, 30, pink, FairyPose(-0.7, 0.6), 0.62, 0.8, wingBlue, 28.5, 13));
    put("fairly/stand", Fairy(24, 40, pink, FairyPose(0.2, 0.1), 0.85, 0.2, wingBlue));
    put("fairly/attack1", Fairy(24, 40, pink, FairyPose(-2.4, 0.2), 0.85, 0.5, wingBlue));
    put("fairly/attack2", Fairy(24, 40, pink, FairyPose(-1.5, 0.3), 0.85, 0.7, wingBlue));
    put("fairly/stand2", Fairy(24, 40, pink, FairyPose(0.1, 0.15), 0.85, 0.6, wingBlue));
    put("fairly/f2_stand", Fairy(24, 40, green, FairyPose(0.3, 0.45), 0.85, 0.1, wingBlue));
    put("fairly/f2_stand2", Fairy(24, 40, green, FairyPose(-0.3, -0.45), 0.85, 0.4, wingBlue));
    put("fairly/f2_jump", Fairy(24, 40, green, FairyPose(-2.0, 0.8), 0.85, 0.9, wingBlue));
    // The dasher stands tall: her picture starts 20 px above her box.
    put("fairly/f3_stand", Fairy(24, 60, orange, FairyPose(0.2, 0.1), 1.2, 0.2, Rgba(255, 210, 160), -1, 12));
    {
        Pose dash = FairyPose(-1.3, 0.9);
        dash.lean = 0.6;
        dash.hairFlow = 1.0;
        put("fairly/f3_dash", Fairy(24, 60, orange, dash, 1.15, 1.0, Rgba(255, 210, 160), -1, 12));
        Pose jump = FairyPose(-2.4, 1.0);
        jump.kneeF = 1.2;
        jump.kneeB = 1.0;
        put("fairly/f3_jump", Fairy(24, 60, orange, jump, 1.15, 0.6, Rgba(255, 210, 160), -1, 12));
        Pose land = FairyPose(0.8, 0.6);
        land.crouch = 6;
        land.kneeF = 1.0;
        land.kneeB = 1.0;
        put("fairly/f3_tyakuti", Fairy(24, 60, orange, land, 1.15, -0.2, Rgba(255, 210, 160), -1, 12));
    }
    // Big fairies: a body and separate large wings drawn behind it.
    for (int i = 0; i < 2; ++i) {
        Canvas w(48, 36);
        // One wing set is drawn at the centre column of a 48-wide canvas, then its mirrored copy
        // is blitted over it at the origin, so both sides come from one drawing; the outline
        // follows so the combined shape gets one edge.
        DrawWings(w, 24, 16, 22, i ? 0.7 : 0.0, Rgba(220, 180, 255));
        Canvas m = w.MirroredX();
        w.Blit(m, 0, 0);
        w.Outline(Rgba(80, 40, 120));
        put(i ? "fairly/big_wing2" : "fairly/big_wing", w);
    }
    FigureLook violet = FairyLook(Rgba(150, 90, 210), Rgba(250, 240, 250));
    FigureLook teal = FairyLook(Rgba(40, 170, 170), Rgba(250, 200, 90));
    // Big-fairy bodies carry no wings of their own, as those are separate pictures, and stand at
    // scale 1.0 in 28x44 with feet on the bottom row at 43.5.
    auto big = [&](const FigureLook& k, const Pose& p) {
        Canvas c(28, 44);
        DrawFigure(c, 14, 43.5, 1.0, p, k);
        c.Outline(kInk);
        return c;
    };
    put("fairly/big_stand", big(violet, FairyPose(0.3, 0.1)));
    put("fairly/big_stand2", big(violet, FairyPose(0.1, 0.2)));
    put("fairly/big_attack1", big(violet, FairyPose(-2.6, 0.2)));
    put("fairly/big_attack2", big(violet, FairyPose(-1.6, 0.3)));
    put("fairly/big2_stand", big(teal, FairyPose(0.3, 0.1)));
    put("fairly/big2_stand2", big(teal, FairyPose(0.1, 0.2)));
    put("fairly/big2_attack1", big(teal, FairyPose(-2.6, 0.2)));
    put("fairly/big2_attack2", big(teal, FairyPose(-1.6, 0.3)));

    // Bucket creature.
    put("wellra/wait1", Bucket(30, 0, 0));
    put("wellra/wait2", Bucket(30, 0, 1));
    put("wellra/wait3", Bucket(30, 0, 2));
    put("wellra/falling", Bucket(30, 1, 0));
    put("wellra/standing", Bucket(30, 2, 0));
    put("wellra/standing2", Bucket(30, 2, 1));
    put("wellra/walking", Bucket(46, 3, 0));
    put("wellra/walking2", Bucket(46, 3, 1));
    put("wellra/walking3", Bucket(46, 3, 2));
    put("wellra/standing3", Bucket(30, 2, 2));
    put("wellra/standing4", Bucket(30, 2, 3));

    // Flowers: red ones and blue ones.
    Rgba red(240, 80, 90), blue(90, 130, 250);
    put("flower/stand1", Flower(red, Rgba(255, 220, 80), 0, false, 0));
    put("flower/stand2", Flower(red, Rgba(255, 220, 80), 0.5, false, 1));
    put("flower/stand3", Flower(red, Rgba(255, 220, 80), 0.2, false, -1));
    put("flower/shot1", Flower(red, Rgba(255, 220, 80), 1.5, true, 0));
    put("flower/shot2", Flower(red, Rgba(255, 220, 80), 2.2, true, 0));
    put("flower/f2_stand1", Flower(blue, Rgba(255, 255, 200), 0, false, 0));
    put("flower/f2_stand2", Flower(blue, Rgba(255, 255, 200), 0.5, false, 1));
    put("flower/f2_stand3", Flower(blue, Rgba(255, 255, 200), 0.2, false, -1));
    put("flower/f2_shot1", Flower(blue, Rgba(255, 255, 200), 1.5, true, 0));
    put("flower/f2_shot2", Flower(blue, Rgba(255, 255, 200), 2.2, true, 0));

    put("tori/tori1", Bird(1.0));
    put("tori/tori2", Bird(0.2));
    put("tori/tori3", Bird(-0.6));
    put("hosi1", Star(0.0));
    put("hosi2", Star(0.3));

    // Stage-1 boss: a tall ice mage, 48x60; her rush pictures are 72x40.
    {
        FigureLook k = IceMage();
        // Every ice-mage frame except the rush pictures is 48x60 at scale 1.25 with feet on the
        // bottom row.
        auto f = [&](const Pose& p) { return Boss(48, 60, k, p, 1.25); };
        Pose stand = FairyPose(0.3, 0.12);
        put("hoarel/stand1", f(stand));
        Pose stand2 = stand;
        stand2.bob = 0.8;
        stand2.armF = 0.1;
        put("hoarel/stand2", f(stand2));
        Pose cast = FairyPose(-1.57, 0.2);
        cast.elbowF = 0.0;
        put("hoarel/shot1", f(cast));
        Pose up = FairyPose(-2.9, 0.15);
        up.elbowF = 0.0;
        // armF near -pi and armB near +pi both point the arms almost straight up; up1 and up2
        // lower them in steps to 2.6 and 2.3 rad, and up2 also applies a bob of -1.
        up.armB = 2.9;
        put("hoarel/shot2-0", f(up));
        Pose up1 = up;
        up1.armF = -2.6;
        up1.armB = 2.6;
        put("hoarel/shot2-1", f(up1));
        Pose up2 = up;
        up2.armF = -2.3;
        up2.armB = 2.3;
        up2.bob = -1;
        put("hoarel/shot2-2", f(up2));
        Pose sweep = FairyPose(-1.0, 0.4);
        sweep.lean = 0.25;
        put("hoarel/shot2", f(sweep));
        Pose jump = FairyPose(-2.2, 0.9);
        jump.kneeF = 1.3;
        jump.kneeB = 1.3;
        jump.crouch = 3;
        put("hoarel/jump", f(jump));
        Pose rush = FairyPose(-1.4, 0.9);
        rush.lean = 0.9;
        rush.hairFlow = 1.5;
        put("hoarel/tossin2", f(rush));
        for (int i = 0; i < 2; ++i) {
            // The rushing figure is drawn upright into a 72x72 scratch canvas with feet at y 66,
            // then Rotate turns it 0.75 rad clockwise into the 72x40 frame with the scratch centre
            // 6 px below the frame centre; the two frames differ only in front-leg angle and
            // streak offset.
            Canvas big(72, 72);
            Pose r = rush;
            r.legF = 1.0 + 0.2 * i;
            r.legB = -0.4;
            DrawFigure(big, 36, 66, 1.25, r, k);
            Canvas c = Rotate(big, 72, 40, 0.75, 0, 6);
            for (int s = 0; s < 4; ++s)  // frost streaks behind her
                c.Line(2, 10 + s * 7 + i * 3, 22, 10 + s * 7 + i * 3, Rgba(200, 240, 255, 170), 1.5);
            // The streaks span x 2 to 22, on the side behind the right-facing figure, and move 3
            // px down in the second frame; Outline runs after them, so they get ink edges too.
            c.Outline(kInk);
            put(i ? "hoarel/tossin1" : "hoarel/tossin0", c);
        }
    }
    // Stage-2 boss: an acrobat in green, 40x60; the spin frames are a ball.
    {
        FigureLook k = Acrobat();
        auto f = [&](const Pose& p) { return Boss(40, 60, k, p, 1.25); };
        put("vesko/stand1", f(FairyPose(0.4, 0.25)));
        Pose s2 = FairyPose(0.2, 0.3);
        s2.bob = 0.7;
        put("vesko/stand2", f(s2));
        Pose s3 = FairyPose(-0.8, 0.35);
        s3.lean = 0.1;
        put("vesko/stand3", f(s3));
        Pose j1 = FairyPose(-2.5, 0.5);
        j1.kneeF = 0.9;
        j1.kneeB = 0.4;
        put("vesko/jump1", f(j1));
        Pose j2 = FairyPose(-2.0, 0.9);
        j2.kneeF = 1.4;
        j2.kneeB = 1.2;
        put("vesko/jump2", f(j2));
        Pose j3 = FairyPose(-1.2, 0.7);
        j3.lean = 0.35;
        j3.kneeF = 0.8;
        put("vesko/jump3", f(j3));
        Pose fall = FairyPose(-2.8, 0.5);
        fall.armB = 2.8;
        fall.hairFlow = -1;
        put("vesko/fall", f(fall));
        const std::pair<const char*, double> spins[] = {{"vesko/kaiten1", 0.0},   {"vesko/kaiten1.5", 0.4},
                                                        {"vesko/kaiten2", 0.8},   {"vesko/kaiten3", 1.6},
                                                        {"vesko/kaiten3.5", 2.0}, {"vesko/kaiten4", 2.4}};
        // Each spin frame redraws the same tucked ball pose; only the rotation differs, at twice
        // the listed value, so the six frames are turned by 0, 0.8, 1.6, 3.2, 4.0 and 4.8 rad.
        for (auto [name, a] : spins) {
            Canvas big(60, 60);
            Pose ball = FairyPose(0.9, 1.3);
            ball.kneeF = 2.3;
            ball.kneeB = 2.3;
            ball.lean = 0.8;
            ball.elbowF = 1.5;
            DrawFigure(big, 30, 52, 1.25, ball, k);
            Canvas c = Rotate(big, 40, 60, a * 2.0, 0, 6);
            // The 60x60 source centre (30, 30) lands at the 40x60 frame centre (20, 30) plus dy 6,
            // that is (20, 36), so the ring is centred on the point of rotation and its radius 18
            // fits the 40 px width.
            c.EllipseOutline(20, 36, 18, 18, Rgba(255, 240, 160, 150), 1.5);  // motion ring
            c.Outline(kInk);
            put(name, c);
        }
    }
    // Stage-3 boss: a golden swordswoman, 32x48 and 64x48 for the slashes.
    {
        FigureLook k = GoldBlade();
        // Width is a parameter: 32 for standing, walking and shooting frames, 64 for the slashes
        // so the 26 px blade and its trail fit; height 48 and scale 1.05 stay fixed.
        auto f = [&](int w, const Pose& p) { return Boss(w, 48, k, p, 1.05); };
        Pose stand = FairyPose(0.3, 0.15);
        stand.swordOn = true;
        stand.swordAngle = -1.2;
        stand.swordLength = 14;
        put("dralune/stand", f(32, stand));
        Pose walk = stand;
        walk.legF = 0.5;
        walk.legB = -0.5;
        put("dralune/walk", f(32, walk));
        Pose walk2 = stand;
        walk2.legF = -0.3;
        walk2.legB = 0.3;
        put("dralune/walk2", f(32, walk2));
        Pose shot = FairyPose(-1.57, 0.3);
        shot.elbowF = 0;
        put("dralune/shot", f(32, shot));
        Pose shot2 = FairyPose(-2.6, 0.3);
        shot2.elbowF = 0;
        put("dralune/shot2", f(32, shot2));
        const struct {
            const char* name;
            double arm, sword;
        } slashes[] = {{"dralune/slash1", -2.6, -2.0},
                       {"dralune/slash2", -1.1, 0.2},
                       {"dralune/slash3", -0.4, 0.9},
                       {"dralune/slash4", -2.0, -0.9}};
        for (const auto& s : slashes) {
            Pose p = FairyPose(s.arm, 0.5);
            p.swordOn = true;
            p.swordAngle = s.sword;
            p.swordLength = 26;
            p.lean = 0.25;
            p.elbowF = 0.0;
            // The trail is drawn behind the figure as about 60 radial strokes, one per 0.02 rad
            // over the 1.2 rad the blade has just swept, from radius 12 to 30 around (32, 22) on
            // the frame's centre column; cos and sin with y downward match swordAngle's clockwise
            // sense.
            Canvas c = Boss(64, 48, k, p, 1.05, -1, [&](Canvas& cc) {
                for (double a = s.sword - 1.2; a < s.sword; a += 0.02)
                    cc.Line(32 + std::cos(a) * 12, 22 + std::sin(a) * 12, 32 + std::cos(a) * 30, 22 + std::sin(a) * 30,
                            Rgba(255, 240, 170, 60), 1.0);
            });
            put(s.name, c);
        }
    }
    // Final boss: a witch with flame wings; 36x60 on the ground, 40x80 when
    // her picture reaches 40 px above her box.
    {
        FigureLook k = Witch();
        // f60 fixes 36x60 frames with feet on the bottom row and the wings at (16, 28), while f80
        // takes the foot height and puts the wings 32 px above it so they follow the body; foot 62
        // gives wings at y 30, foot 79.5 gives 47.5.
        auto f60 = [&](const Pose& p, double flap) {
            return Boss(36, 60, k, p, 1.2, -1, [&](Canvas& c) { FlameWings(c, 16, 28, 0.8, flap); });
        };
        auto f80 = [&](const Pose& p, double flap, double foot) {
            return Boss(40, 80, k, p, 1.25, foot, [&](Canvas& c) { FlameWings(c, 18, foot - 32, 1.0, flap); });
        };
        put("pyrrin/stand1", f60(FairyPose(0.3, 0.15), 0.0));
        Pose dash = FairyPose(-1.0, 0.8);
        dash.lean = 0.6;
        dash.hairFlow = 1.2;
        put("pyrrin/dash", f60(dash, 0.5));
        Pose shot = FairyPose(-1.57, 0.2);
        shot.elbowF = 0;
        put("pyrrin/shot", f60(shot, 0.2));
        Pose s1 = FairyPose(-2.7, 0.5);
        s1.swordOn = true;
        s1.swordAngle = -2.0;
        s1.swordLength = 22;
        s1.elbowF = 0;
        put("pyrrin/slash1", f80(s1, 0.3, 79.5));
        Pose s2 = FairyPose(-0.8, 0.6);
        s2.swordOn = true;
        s2.swordAngle = 0.5;
        s2.swordLength = 22;
        s2.lean = 0.3;
        s2.elbowF = 0;
        put("pyrrin/slash2", f80(s2, 0.6, 79.5));
        Pose fall = FairyPose(-2.9, 0.3);
        fall.armB = 2.9;
        // The falling and flying frames lift the feet to 70 and 62, leaving empty space below them
        // in the 80 px picture.
        put("pyrrin/rakka", f80(fall, 1.0, 70));
        Pose land = FairyPose(0.9, 0.8);
        land.crouch = 7;
        land.kneeF = 1.2;
        land.kneeB = 1.2;
        put("pyrrin/tyakuti", f80(land, -0.2, 79.5));
        Pose fly = FairyPose(-0.5, 0.4);
        fly.kneeB = 0.9;
        put("pyrrin/fly", f80(fly, 0.8, 62));
        Pose fs1 = FairyPose(-1.57, 0.4);
        fs1.elbowF = 0;
        put("pyrrin/flyshot1", f80(fs1, 0.2, 62));
        Pose fs2 = FairyPose(-2.2, 0.4);
        fs2.elbowF = 0;
        put("pyrrin/flyshot2", f80(fs2, 0.5, 62));
        Pose fs3 = FairyPose(-2.9, 0.4);
        fs3.elbowF = 0;
        fs3.armB = 2.9;
        put("pyrrin/flyshot3", f80(fs3, 1.0, 62));
    }

    // ---- shots -------------------------------------------------------------
    put("fairly/shot", Orb(8, 8, Rgba(255, 120, 170), Rgba(255, 240, 250)));
    put("fairly/shot3", Orb(8, 8, Rgba(255, 200, 60), Rgba(255, 255, 230)));
    put("fairly/shot2", Orb(16, 16, Rgba(160, 120, 255), Rgba(240, 230, 255)));
    put("fairly/shot_big", Orb(16, 16, Rgba(90, 200, 255), Rgba(240, 255, 255)));
    put("flower/seed", Orb(16, 16, Rgba(120, 200, 60), Rgba(230, 255, 200)));
    put("flower/seed2", Orb(16, 16, Rgba(240, 160, 60), Rgba(255, 245, 210)));
    put("flower/seed3", Orb(6, 6, Rgba(250, 240, 120), Rgba(255, 255, 255)));
    put("fairly/shot_big2", Orb(40, 40, Rgba(230, 90, 160), Rgba(255, 220, 240)));
    put("fairly/shot_big3", Orb(40, 40, Rgba(90, 160, 250), Rgba(220, 240, 255)));
    put("dralune/tuibi", Orb(8, 8, Rgba(250, 210, 60), Rgba(255, 255, 220)));
    {
        // The coin is built by hand from two discs and a stamp mark, with no outline.
        Canvas coin(10, 10);
        coin.Circle(5, 5, 4.8, Rgba(230, 180, 40));
        coin.Circle(5, 5, 3.2, Rgba(255, 220, 90));
        coin.Rect(4, 3, 2, 4, Rgba(200, 140, 20));
        put("dralune/coin", coin);
    }
    // Additive glows: black wherever they are transparent.
    put("hoarel/laser", AdditiveGlow(8, 8, Rgba(170, 230, 255)));
    put("vesko/laser", AdditiveGlow(24, 24, Rgba(255, 240, 170)));
    {
        Canvas pillar(20, 80);  // an ice pillar
        // An outer translucent body with a pointed top, then a brighter narrow core over it; both
        // reach the bottom edge at y 80.
        pillar.Polygon({{3, 80}, {4, 14}, {10, 0}, {16, 14}, {17, 80}}, Rgba(170, 220, 250, 220));
        pillar.Polygon({{7, 80}, {8, 18}, {10, 8}, {11, 80}}, Rgba(235, 250, 255, 230));
        pillar.Outline(Rgba(60, 110, 170));
        put("hoarel/piller", pillar);
        Canvas glow(20, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 20; ++x) {
                // f is 1 at the centre column, falling to 0 at the side edges, times a ramp that
                // reaches 1 at y 20, so the glow fades in from the top. Alpha and every RGB
                // channel scale by f squared and pixels with alpha 0 are left unset, keeping RGB
                // zero where transparent as additive drawing expects. Example: x 15, y 10 gives f
                // 0.45 * 0.5 = 0.225, f squared about 0.051, alpha 12 and colour (6, 10, 12).
                double f = std::max(0.0, 1.0 - std::fabs(x + 0.5 - 10) / 10.0) * std::min(1.0, y / 20.0);
                int a = int(f * f * 255);
                if (a > 0) glow.Set(x, y, Rgba(int(120 * f * f), int(200 * f * f), int(255 * f * f), a));
            }
        put("hoarel/effect", glow);
    }
    {
        Canvas s(16, 8);  // a leaf blade, pointing right
        s.Polygon({{0, 4}, {6, 0.5}, {16, 4}, {6, 7.5}}, Rgba(90, 200, 90));
        s.Line(1, 4, 15, 4, Rgba(40, 110, 40), 1.0);
        put("vesko/shot1", s);
        Canvas sp(9, 18);  // a thorn rising from the ground
        sp.Polygon({{0, 18}, {4.5, 0}, {9, 18}}, Rgba(120, 90, 60));
        sp.Polygon({{3, 18}, {4.5, 5}, {6, 18}}, Rgba(190, 160, 110));
        put("vesko/shot2", sp);
    }
    put("pyrrin/shot1", Orb(28, 28, Rgba(250, 110, 30), Rgba(255, 240, 160)));
    {
        Canvas p(24, 90);  // a fire pillar
        for (int y = 0; y < 90; ++y) {
            // On each row the centre line wobbles by up to 2 px and the half-width varies between
            // 7 and 11 px, on different frequencies, so the two edges wave independently.
            double wob = std::sin(y * 0.35) * 2.0;
            double half = 9 + std::sin(y * 0.21) * 2;
            for (int x = 0; x < 24; ++x) {
                // d runs from 0 on the wobbling centre line to 1 at the edge and is the Mix weight
                // between the pale core colour and the translucent red rim; pixels past the edge
                // stay empty.
                double d = std::fabs(x + 0.5 - 12 - wob) / half;
                if (d > 1) continue;
                p.Set(x, y, Mix(Rgba(255, 240, 150), Rgba(230, 70, 20, 220), d));
            }
        }
        put("pyrrin/shot2", p);
        Canvas b(360, 24);  // the floor beam
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 360; ++x) {
                // The band is centred on y 14 with half-thickness 10, so rows 4 to 23 are filled
                // while row 3 gives d 1.05. flick varies between 0.7 and 1.0 along x with a period
                // of about 21 px; dividing by it widens the red rim where flick is low, and min
                // caps the weight at 1.
                double d = std::fabs(y + 0.5 - 14) / 10.0;
                if (d > 1) continue;
                double flick = 0.85 + 0.15 * std::sin(x * 0.3);
                b.Set(x, y, Mix(Rgba(255, 250, 200), Rgba(240, 80, 40, 200), std::min(1.0, d / flick)));
            }
        put("pyrrin/shot3", b);
    }
    {
        Canvas snow(10, 10);
        // Three lines through the centre, 60 degrees apart, give six spokes of length 4.5; the
        // small circle then covers the point where they cross.
        for (int i = 0; i < 3; ++i) {
            double a = i * kPi / 3;
            snow.Line(5 - std::cos(a) * 4.5, 5 - std::sin(a) * 4.5, 5 + std::cos(a) * 4.5, 5 + std::sin(a) * 4.5,
                      Rgba(240, 250, 255), 1.2);
        }
        snow.Circle(5, 5, 1.5, Rgba(255, 255, 255));
        put("hoarel/snow", snow);
    }
}

}  // namespace datagen
