#include "maps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <sstream>
#include <stdexcept>

namespace datagen {
namespace {

// ---------------------------------------------------------------------------
// Fixed data the maps are built around.

std::vector<Spawn> ParseSpawns(const char* text) {
    std::vector<Spawn> out;
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == ';') ++p;
        if (!*p) break;
        Spawn s{};
        char* end = nullptr;
        s.kind = int(std::strtol(p, &end, 10));
        p = end + 1;  // ':'
        s.col = int(std::strtol(p, &end, 10));
        p = end + 1;  // ','
        s.row = int(std::strtol(p, &end, 10));
        p = end;
        out.push_back(s);
    }
    return out;
}

const char* kSpawns1 =
    "5:15,43; 1:24,45; 1:44,43; 0:32,43; 0:34,41; 0:36,42; 2:43,43; 0:56,42; 0:58,44; 2:65,45; 2:87,42; "
    "1:87,41; 5:82,44; 0:94,38; 0:96,39; 0:98,40; 4:113,39; 3:115,46; 0:130,30; 0:134,39; 0:135,33; "
    "0:129,40; 5:140,26; 0:144,23; 5:151,20; 2:157,11; 1:162,12; 5:65,45; 2:161,46; 0:162,42; 5:165,46; "
    "5:169,44; 2:170,44; 3:184,45; 4:171,38; 2:183,45; 1:190,41; 0:188,39; 0:186,41; 2:196,38; 4:199,34; "
    "0:203,38; 2:205,39; 1:206,41; 5:137,34; 5:215,34; 5:206,21; 5:218,10; 0:208,26; 0:214,23; 0:208,20; "
    "0:214,17; 0:208,14; 0:214,11; 2:225,6; 3:225,10; 4:228,4; 0:240,6; 0:244,8; 0:240,10; 0:244,12; "
    "1:243,13; 5:254,10; 1:263,12; 4:220,4";
const char* kSpawns2 =
    "10:21,8; 10:23,9; 2:79,14; 2:261,14; 7:34,8; 3:34,15; 5:31,12; 0:44,6; 0:44,16; 0:52,6; 1:53,13; "
    "0:52,16; 10:62,10; 10:62,13; 7:86,8; 7:87,10; 7:86,12; 5:78,14; 0:95,16; 0:98,15; 8:101,17; 8:104,15; "
    "7:102,9; 8:106,6; 8:106,16; 5:125,10; 1:130,14; 7:112,9; 8:146,18; 8:147,15; 8:148,12; 10:150,6; "
    "10:152,8; 7:166,5; 5:166,10; 7:173,13; 0:183,7; 0:184,15; 7:188,11; 1:192,10; 7:192,6; 0:190,15; "
    "7:235,5; 8:227,17; 8:229,15; 7:243,6; 1:238,14; 11:392,14; 3:261,13; 7:262,4; 10:284,9; 7:297,6; "
    "8:280,15; 8:282,12; 8:293,14; 10:278,8; 5:295,12; 7:314,14; 10:327,9; 10:330,12; 7:341,10; 10:353,8; "
    "3:354,12; 8:313,7; 8:314,10; 10:325,6; 8:337,5; 8:339,17; 7:380,13; 0:371,10; 0:374,13; 0:377,10; "
    "0:380,13; 7:390,10; 3:398,16; 5:407,7; 7:398,10";
const char* kSpawns3 =
    "12:377,7; 5:21,21; 11:26,21; 7:26,18; 7:32,20; 12:32,23; 1:37,21; 12:43,26; 7:46,19; 5:47,21; "
    "7:68,20; 12:66,25; 3:70,25; 8:75,27; 12:79,23; 1:85,21; 8:95,19; 1:97,22; 8:98,28; 8:101,22; "
    "11:104,25; 7:109,18; 3:109,24; 7:128,28; 8:131,22; 7:136,18; 7:142,28; 8:143,22; 12:144,16; "
    "7:145,13; 1:149,21; 8:153,20; 7:155,24; 3:158,16; 11:161,22; 7:174,20; 7:182,20; 13:181,24; "
    "11:209,23; 5:211,21; 7:213,16; 12:215,16; 8:216,11; 8:217,9; 2:217,14; 12:220,12; 5:226,9; "
    "13:237,8; 8:234,3; 11:249,11; 7:255,7; 1:255,9; 3:253,12; 12:261,19; 7:264,12; 8:273,17; "
    "8:276,19; 8:279,21; 8:281,19; 8:283,17; 8:286,19; 8:289,21; 12:278,26; 2:285,23; 11:292,21; "
    "3:294,21; 7:297,23; 2:322,25; 5:324,25; 1:326,21; 7:328,19; 7:330,19; 7:332,19; 7:334,19; "
    "8:340,17; 8:344,27; 3:346,25; 2:355,17; 7:357,10; 2:359,13; 7:360,23; 8:365,19; 12:367,10; "
    "1:368,13; 8:371,13; 7:372,5; 7:374,5; 7:373,19; 11:376,16; 13:380,10";
const char* kSpawns4 =
    "5:15,91; 11:16,94; 1:22,90; 10:25,91; 1:27,91; 8:34,89; 10:40,90; 8:41,91; 5:43,90; 13:50,93; "
    "12:54,91; 15:59,87; 7:59,88; 15:63,90; 1:72,88; 0:75,87; 0:76,88; 12:78,91; 15:81,86; 16:90,86; "
    "8:95,89; 8:97,83; 8:104,89; 8:106,83; 7:97,84; 7:104,84; 1:108,82; 1:113,84; 1:118,86; 7:116,83; "
    "15:124,86; 5:126,94; 7:129,88; 13:131,90; 7:135,92; 15:139,91; 5:149,94; 15:152,88; 2:154,89; "
    "2:156,89; 3:157,91; 5:163,90; 15:166,85; 1:172,85; 7:174,92; 5:198,91; 2:198,93; 7:203,81; "
    "2:195,79; 2:198,78; 8:191,73; 1:192,70; 7:203,68; 0:195,65; 0:196,63; 3:191,60; 7:203,56; "
    "2:198,53; 8:191,49; 2:191,43; 7:203,39; 4:191,35; 12:191,33; 12:205,33; 15:202,28; 15:210,17; "
    "16:207,13; 1:218,7; 15:232,9; 3:235,14; 7:237,13; 7:245,10; 8:247,16; 8:252,9; 12:252,14; "
    "12:257,11; 7:264,9; 11:267,12; 15:270,9; 1:276,10; 1:279,11; 1:282,14; 3:285,12";

struct KindSize {
    int w, h;
};
KindSize SizeOfKind(int kind) {
    static const KindSize k[18] = {{20, 20}, {25, 40}, {25, 40}, {25, 40}, {20, 30}, {30, 40},
                                   {40, 60}, {20, 20}, {20, 20}, {30, 50}, {20, 20}, {30, 40},
                                   {30, 40}, {25, 40}, {30, 40}, {20, 20}, {20, 20}, {30, 40}};
    return (kind >= 0 && kind < 18) ? k[kind] : KindSize{0, 0};
}

bool IsWalker(int kind) { return kind == 2 || kind == 16; }
bool NeedsFloorBelow(int kind) { return kind == 11 || kind == 4; }
// Kinds that never move up or down: the flowers, the windmills and the second big fairy. They
// would hang in the air where they spawn, so they are placed standing on a floor.
bool StandsStill(int kind) { return kind == 5 || kind == 7 || kind == 10 || kind == 12 || kind == 13; }

// A block of tile cells, columns c0..c1 and rows r0..r1.
struct CellBox {
    int c0, c1, r0, r1;
    bool holds(int r, int c) const { return r >= r0 && r <= r1 && c >= c0 && c <= c1; }
};

// The cells a lift passes through: its columns over the pixel rows of its travel.
CellBox LiftBand(const Lift& l) {
    const int top = l.timer == 0 ? l.y - 100 : l.y, bottom = l.timer == 0 ? l.y : l.y + 100;
    return {l.x / 16, (l.x + 47) / 16, top / 16, bottom / 16};
}

// The cells of an enemy's box as it is built, its bottom on the bottom of its spawn cell.
CellBox SpawnBody(const Spawn& e) {
    const KindSize k = SizeOfKind(e.kind);
    const int x = e.col * 16, y = (e.row + 1) * 16 - k.h;
    return {x / 16, (x + k.w - 1) / 16, y / 16, e.row};
}

std::vector<CellBox> StandingBodies(const StageInfo& s) {
    std::vector<CellBox> out;
    for (const Spawn& e : s.spawns)
        if (StandsStill(e.kind)) out.push_back(SpawnBody(e));
    return out;
}

// Whether a map may put a floor in this cell under a standing enemy: the fixed lifts wipe
// their bands, and another standing enemy's body must stay empty.
bool PerchAllowed(const StageInfo& s, int r, int c) {
    for (const Lift& l : s.lifts)
        if (LiftBand(l).holds(r, c)) return false;
    for (const CellBox& b : StandingBodies(s))
        if (b.holds(r, c)) return false;
    return true;
}

// ---------------------------------------------------------------------------
// Codes per stage. Each stage's tile sheet paints these; the collision class
// lists are the game's, and the painter follows them too.

struct StageCodes {
    int top, fill, block, plankL, plankM, plankR;
    int decor[3];
};

const StageCodes& CodesFor(int stage) {
    static const StageCodes c[4] = {
        {1, 2, 9, 5, 6, 7, {8, 11, 12}},
        {1, 2, 3, 4, 5, 6, {7, 8, 9}},
        {1, 2, 9, 12, 13, 14, {5, 6, 7}},
        {1, 2, 7, 4, 5, 6, {8, 9, 10}},
    };
    return c[std::clamp(stage, 1, 4) - 1];
}

// ---------------------------------------------------------------------------
// Semantic map used while designing: what each tile is, before it becomes a
// code of the stage's sheet.

enum Sem : uint8_t { kAir = 0, kGround = 1, kBlock = 2, kPlank = 3 };

struct Design {
    int rows, cols;
    std::vector<uint8_t> t;
    Design(int r, int c) : rows(r), cols(c), t(size_t(r) * c, kAir) {}
    uint8_t& at(int r, int c) { return t[size_t(r) * cols + c]; }
    uint8_t get(int r, int c) const {
        if (r < 0 || c < 0 || r >= rows || c >= cols) return kAir;
        return t[size_t(r) * cols + c];
    }
    void Fill(int c0, int c1, int r0, int r1, Sem s) {
        for (int r = std::max(0, r0); r <= std::min(rows - 1, r1); ++r)
            for (int c = std::max(0, c0); c <= std::min(cols - 1, c1); ++c) at(r, c) = s;
    }
    // Ground whose top is `top`, down to the map's bottom.
    void Ground(int c0, int c1, int top) {
        Fill(c0, c1, 0, rows - 1, kAir);
        Fill(c0, c1, top, rows - 1, kGround);
    }
    void Pit(int c0, int c1) { Fill(c0, c1, 0, rows - 1, kAir); }
    void Ledge(int c0, int c1, int r, int thick = 1) { Fill(c0, c1, r, r + thick - 1, kBlock); }
    void Plank(int c0, int c1, int r) { Fill(c0, c1, r, r, kPlank); }
    void Clear(int c0, int c1, int r0, int r1) { Fill(c0, c1, r0, r1, kAir); }
};

// A ground profile given as (first column, floor row) steps.
void Profile(Design& d, std::initializer_list<std::pair<int, int>> steps) {
    std::vector<std::pair<int, int>> v(steps);
    for (size_t i = 0; i < v.size(); ++i) {
        int c0 = v[i].first, c1 = (i + 1 < v.size()) ? v[i + 1].first - 1 : d.cols - 1;
        if (v[i].second < 0)
            d.Pit(c0, c1);
        else
            d.Ground(c0, c1, v[i].second);
    }
}

uint64_t Hash(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

TileMap ToCodes(const Design& d, int stage) {
    const StageCodes& k = CodesFor(stage);
    TileMap m(size_t(d.rows), std::vector<int>(size_t(d.cols), 0));
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < d.cols; ++c) {
            uint8_t s = d.get(r, c);
            int code = 0;
            switch (s) {
            case kGround: {
                bool exposed = d.get(r - 1, c) == kAir || d.get(r - 1, c) == kPlank;
                code = exposed ? k.top : k.fill;
                break;
            }
            case kBlock: code = k.block; break;
            case kPlank: {
                bool l = d.get(r, c - 1) == kPlank, rr = d.get(r, c + 1) == kPlank;
                code = (!l) ? k.plankL : (!rr ? k.plankR : k.plankM);
                break;
            }
            default: {
                // Scenery on the surface: a tuft, a stone, a flower here and
                // there, never where it could be mistaken for a ledge.
                uint8_t below = d.get(r + 1, c);
                if (r + 1 < d.rows && (below == kGround) && d.get(r, c) == kAir) {
                    uint64_t h = Hash(uint64_t(stage) * 1000003u + uint64_t(r) * 4099u + uint64_t(c));
                    if (h % 7 == 0) code = k.decor[(h >> 8) % 3];
                }
                break;
            }
            }
            m[size_t(r)][size_t(c)] = code;
        }
    return m;
}

// ---------------------------------------------------------------------------
// Stage designs.

Design DesignStage1() {
    Design d(50, 300);
    Profile(d, {{0, 46},   {41, 44},  {51, 46},  {74, -1},  {78, 45},  {84, 43},  {96, 45},  {109, 47},
                {120, 44}, {136, 35}, {140, 32}, {161, 47}, {168, 45}, {176, 46}, {187, 44}, {191, 42},
                {194, 39}, {201, 40}, {206, 42}, {218, 11}, {222, 19}, {254, 11}, {261, 14}, {267, 11}});
    d.Ledge(15, 16, 44, 2);                               // a boulder to hop over near the start
    d.Plank(124, 126, 41);                                // step onto the first lift
    for (int r : {41, 38, 35, 32}) d.Plank(130, 131, r);  // ladder between the lifts
    d.Ledge(135, 135, 31);                                // landing beside the second lift's top
    d.Ledge(139, 142, 27);                                // flower perch
    d.Ledge(149, 153, 21);
    d.Ledge(150, 161, 12);
    // The climb: planks alternating on both sides of the two lifts.
    for (int r : {39, 33, 27, 22, 16}) d.Plank(206, 209, r);
    for (int r : {35, 30, 25, 19, 13}) d.Plank(213, 217, r);
    d.Ledge(222, 233, 7);  // upper walkway with a watcher below
    d.Plank(251, 253, 16);
    d.Plank(251, 253, 13);
    return d;
}

Design DesignStage2() {
    Design d(20, 436);
    Profile(d, {{0, 17},   {44, -1},  {47, 17},  {55, 18},  {59, 18},  {62, 17},  {75, 15},  {86, 17},
                {100, -1}, {105, 17}, {144, -1}, {150, 17}, {172, 18}, {178, 17}, {204, 12}, {221, 17},
                {224, 16}, {226, -1}, {230, 16}, {233, 19}, {236, 17}, {255, 15}, {266, 17}, {270, 16},
                {274, 17}, {300, 16}, {307, 17}, {338, -1}, {342, 17}, {360, 15}, {366, 17}});
    // Branches beside the lifts that start at the top of their travel.
    d.Plank(46, 48, 10);
    d.Plank(98, 100, 11);
    d.Plank(180, 182, 10);
    d.Plank(230, 232, 12);
    d.Plank(280, 282, 11);
    d.Plank(319, 321, 10);
    d.Plank(345, 347, 10);
    return d;
}

Design DesignStage3() {
    Design d(30, 410);
    Profile(d, {{0, 23},   {20, 22},  {31, 24},  {42, 27},  {46, 26},  {53, 24},  {64, 26},  {74, -1},  {78, 24},
                {94, 25},  {97, -1},  {101, 26}, {108, 25}, {119, 24}, {127, -1}, {131, 24}, {141, -1}, {144, 24},
                {154, 26}, {161, 24}, {171, 25}, {186, 26}, {201, 24}, {211, 22}, {217, 25}, {258, 23}, {261, 20},
                {267, 22}, {276, 27}, {282, 24}, {300, 26}, {331, 25}, {343, -1}, {346, 26}, {371, 24}, {386, 23}});
    d.Ledge(46, 49, 22);  // a broken wall top with a flower on it
    d.Ledge(144, 147, 17);
    // The high road over the middle: stepping stones up and down again.
    d.Ledge(205, 208, 18);
    d.Ledge(213, 216, 17);
    d.Ledge(217, 219, 15);
    d.Ledge(220, 223, 13);
    d.Ledge(224, 228, 10);
    d.Ledge(234, 239, 9);
    d.Ledge(245, 252, 12);
    d.Ledge(353, 357, 18);
    d.Ledge(358, 362, 14);
    d.Ledge(364, 367, 11);
    d.Ledge(376, 379, 8);
    d.Ledge(380, 383, 11);
    return d;
}

Design DesignStage4() {
    Design d(100, 300);
    Profile(d, {{0, 96},   {45, 94},  {53, 92},  {58, 94},  {67, 92},  {82, 90},  {86, 87},  {92, 91},
                {96, 96},  {99, 91},  {124, 95}, {131, 91}, {135, 94}, {138, 93}, {149, 95}, {151, 96},
                {157, 95}, {169, 98}, {172, 93}, {179, 98}, {186, 94}, {212, 14}, {218, 20}, {225, 19},
                {233, 20}, {246, 18}, {251, 15}, {256, 12}, {263, 13}, {282, 15}});
    d.Ledge(151, 156, 90);  // a shelf the two walkers patrol
    // The cliff left of the shaft, and the shaft's ladder of planks.
    d.Fill(178, 185, 20, 84, kGround);
    struct P {
        int c0, c1, r;
    };
    const P planks[] = {{197, 204, 90}, {186, 193, 87}, {197, 206, 84}, {186, 196, 80}, {198, 204, 79}, {186, 193, 76},
                        {197, 208, 73}, {186, 193, 70}, {197, 208, 67}, {186, 193, 64}, {196, 204, 60}, {186, 192, 57},
                        {196, 210, 54}, {186, 198, 52}, {199, 210, 49}, {186, 193, 47}, {186, 196, 44}, {199, 210, 41},
                        {194, 204, 38}, {186, 210, 34}, {186, 194, 31}, {197, 210, 28}, {186, 194, 25}, {197, 210, 22},
                        {186, 194, 19}, {197, 205, 17}, {199, 211, 14}};
    for (const P& p : planks) d.Plank(p.c0, p.c1, p.r);
    d.Plank(284, 290, 12);  // the last checkpoint's perch
    return d;
}

Design DesignArena() {
    Design d(15, 20);
    d.Fill(0, 19, 12, 14, kGround);
    return d;
}

void WriteArenaDecor(TileMap& m, int stage) {
    // Rows above the floor keep to codes that collide with nothing.
    const StageCodes& k = CodesFor(stage);
    for (int c = 0; c < 20; ++c) {
        uint64_t h = Hash(uint64_t(stage) * 77u + uint64_t(c));
        m[11][size_t(c)] = (h % 4 == 0) ? k.decor[(h >> 5) % 3] : 0;
    }
}

// ---------------------------------------------------------------------------
// Checker.

struct Grid {
    int stage, rows, cols;
    const TileMap* m;
    Cell cell(int r, int c) const {
        if (r < 0 || c < 0 || r >= rows || c >= cols) return Cell::Empty;
        return ClassOf(stage, (*m)[size_t(r)][size_t(c)]);
    }
    bool solid(int r, int c) const { return cell(r, c) == Cell::Solid; }
    bool floorTile(int r, int c) const { return cell(r, c) != Cell::Empty; }
    // Pixel box against Solid tiles.
    bool boxHitsSolid(int x, int y, int w, int h) const {
        for (int r = std::max(0, y / 16); r <= (y + h - 1) / 16 && r < rows; ++r)
            for (int c = std::max(0, x / 16); c <= (x + w - 1) / 16 && c < cols; ++c)
                if (solid(r, c)) return true;
        return false;
    }
};

struct Envelope {
    // best[dy + 64] for dy in -64..8: farthest dx in tiles, or -1.
    int single[80], twice[80];
};

const Envelope& GetEnvelope() {
    static const Envelope env = [] {
        Envelope e{};
        for (int i = 0; i < 80; ++i) e.single[i] = e.twice[i] = -1;
        // Open-air model of the ground jump (and the air jump at frame k):
        // the move comes before gravity, gravity starts on the ninth frame,
        // the fall is capped at 5 px a frame, she walks 2 px a frame.
        auto run = [&](int airJumpAt, int* out) {
            double vy = -35, rise = 1;  // the jump lifts her 1 px at once
            int riseFrames = 0;
            std::vector<double> h;
            for (int f = 1; f < 400 && rise > -1100; ++f) {
                if (riseFrames <= 30) ++riseFrames;
                rise -= vy / 10.0;
                if (vy <= 50 && riseFrames >= 9) vy += 2.2;
                if (vy > 50) vy = 50;
                if (f == airJumpAt) vy = -40;
                h.push_back(rise);
            }
            for (int dy = -64; dy <= 8; ++dy) {
                double need = dy * 16.0 + (dy > 0 ? 4.0 : 0.0);
                // Last frame at which she is still at or above the target's
                // floor: she can land there on the way down.
                int last = -1;
                for (size_t f = 0; f < h.size(); ++f)
                    if (h[f] >= need) last = int(f) + 1;
                if (last < 0) continue;
                int dx = (2 * last + 7) / 16 - 1;  // a margin of about a tile
                if (dx > out[dy + 64]) out[dy + 64] = dx;
            }
        };
        run(-1, e.single);
        for (int k = 6; k < 60; ++k) run(k, e.twice);
        for (int i = 0; i < 80; ++i) e.twice[i] = std::max(e.twice[i], e.single[i]);
        return e;
    }();
    return env;
}

struct Reach {
    const Grid& g;
    std::vector<std::pair<int, int>> liftFloor;                              // (row, col) cells acting as floor
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> rides;  // node <-> node

    bool virtualFloor(int r, int c) const {
        for (auto& f : liftFloor)
            if (f.first == r && f.second == c) return true;
        return false;
    }
    bool floorAt(int r, int c) const { return g.floorTile(r, c) || virtualFloor(r, c); }
    bool bodyFree(int r, int c) const {
        if (c < 0 || c >= g.cols || r - 2 < 0) return false;
        for (int rr = r - 2; rr <= r; ++rr)
            if (g.solid(rr, c)) return false;
        return true;
    }
    bool colClear(int c, int r0, int r1) const {
        for (int r = std::max(0, r0); r <= r1; ++r)
            if (g.solid(r, c)) return false;
        return true;
    }
    bool standing(int r, int c) const { return r + 1 < g.rows + 1 && bodyFree(r, c) && floorAt(r + 1, c); }

    // Straight fall from (r, c) until a floor; -1 if she drops out of the map.
    int fall(int r, int c) const {
        while (true) {
            if (!bodyFree(r, c)) return -1;
            if (floorAt(r + 1, c)) return r;
            ++r;
            if (r >= g.rows) return -1;
        }
    }

    std::vector<uint8_t> search(int startR, int startC) const {
        std::vector<uint8_t> seen(size_t(g.rows) * g.cols, 0);
        std::deque<std::pair<int, int>> q;
        auto push = [&](int r, int c) {
            if (r < 0 || c < 0 || r >= g.rows || c >= g.cols) return;
            if (!standing(r, c)) return;
            uint8_t& s = seen[size_t(r) * g.cols + c];
            if (s) return;
            s = 1;
            q.push_back({r, c});
        };
        push(startR, startC);
        const Envelope& env = GetEnvelope();
        while (!q.empty()) {
            auto [r, c] = q.front();
            q.pop_front();
            for (int dir : {-1, 1}) {
                int c2 = c + dir;
                if (bodyFree(r, c2)) {
                    int lr = fall(r, c2);
                    if (lr >= 0) push(lr, c2);
                }
            }
            for (auto& ride : rides) {
                if (ride.first == std::make_pair(r, c)) push(ride.second.first, ride.second.second);
                if (ride.second == std::make_pair(r, c)) push(ride.first.first, ride.first.second);
            }
            // Jumps: up to 5 tiles up, down to 16 tiles below.
            for (int r2 = r - 5; r2 <= std::min(g.rows - 1, r + 16); ++r2) {
                int dy = r - r2;
                int reach = env.twice[dy + 64];
                bool needTwice = env.single[dy + 64] < 0;
                if (reach < 0) continue;
                int hi = std::min(r, r2);
                int top = hi - (needTwice || dy >= 3 ? 5 : 4);
                for (int dir : {-1, 1}) {
                    for (int dx = 0; dx <= reach; ++dx) {
                        int c2 = c + dir * dx;
                        if (c2 < 0 || c2 >= g.cols) break;
                        // The path: up in her own column, across at the
                        // higher of the two heights, down in the target's.
                        if (!colClear(c, std::max(1, top), r)) goto nextDir;
                        bool ok = true;
                        for (int k = 1; k < dx && ok; ++k) ok = colClear(c + dir * k, std::max(1, top), hi);
                        if (!ok) goto nextDir;
                        if (!colClear(c2, std::max(1, top), r2)) continue;
                        if (standing(r2, c2)) push(r2, c2);
                    }
                nextDir:;
                }
            }
        }
        return seen;
    }
};

}  // namespace

// ---------------------------------------------------------------------------

const std::vector<StageInfo>& AllStages() {
    static const std::vector<StageInfo> stages = [] {
        std::vector<StageInfo> v;
        // A scene to a statement: file, stage, arena, size, goal, starts, hearts, enemies, lifts.
        // clang-format off
        v.push_back({"dat/stage1.csv", 1, false, 50, 300, 4464, {{32, 687}, {2512, 463}},
                     {{2512, 464}}, ParseSpawns(kSpawns1),
                     {{2032, 655, 0}, {2112, 495, 140}, {3360, 479, 0}, {3360, 207, 140}, {3968, 303, 0}}});
        v.push_back({"dat/stage1-boss.csv", 1, true, 15, 20, -1, {{32, 127}}, {}, {{6, 17, 11}}, {}});
        v.push_back({"dat/stage2.csv", 2, false, 20, 436, 6752, {{32, 223}, {3392, 143}},
                     {{3392, 144}}, ParseSpawns(kSpawns2),
                     {{624, 271, 0}, {784, 159, 140}, {944, 287, 0}, {1440, 271, 0}, {1616, 175, 140},
                      {2240, 271, 0}, {2800, 287, 0}, {2928, 159, 140}, {3216, 271, 0}, {3536, 255, 0},
                      {3728, 191, 140}, {4336, 255, 0}, {4528, 175, 140}, {4864, 255, 0},
                      {5056, 159, 140}, {5296, 271, 0}, {5472, 159, 140}, {5808, 239, 0}}});
        v.push_back({"dat/stage2-boss.csv", 2, true, 15, 20, -1, {{32, 127}}, {}, {{9, 17, 11}}, {}});
        v.push_back({"dat/stage3.csv", 3, false, 30, 410, 6272, {{32, 319}, {3072, 367}},
                     {{3072, 368}}, ParseSpawns(kSpawns3), {}});
        v.push_back({"dat/stage3boss.csv", 3, true, 15, 20, -1, {{32, 127}}, {}, {{14, 17, 11}}, {}});
        // The second checkpoint's heart of stage 4 lies outside the map in
        // the game's own table, so it is not checked here.
        v.push_back({"dat/stage4.csv", 4, false, 100, 300, 4608,
                     {{32, 1487}, {2832, 1439}, {4560, 143}}, {{2832, 1440}}, ParseSpawns(kSpawns4),
                     {{1536, 1455, 0}, {2704, 1519, 0}, {2928, 1567, 0}, {3552, 319, 0}, {3680, 303, 0},
                      {3888, 319, 0}, {3104, 1439, 0}, {3088, 959, 0}, {3120, 831, 0}, {3040, 703, 0}}});
        v.push_back({"dat/stage4-boss.csv", 4, true, 15, 20, -1, {{32, 127}}, {}, {{17, 17, 11}}, {}});
        // clang-format on
        return v;
    }();
    return stages;
}

// The generator is built and run before the game and links none of it, so it keeps this copy of
// the game's tile classes; map_check fails on any code where the two differ.
Cell ClassOf(int stage, int code) {
    if (code < 1 || code > 255) return Cell::Empty;
    auto in = [&](std::initializer_list<std::pair<int, int>> ranges) {
        for (auto [a, b] : ranges)
            if (code >= a && code <= b) return true;
        return false;
    };
    switch (stage) {
    case 1:
        if (in({{1, 4}, {9, 10}, {13, 14}, {16, 20}, {24, 26}, {35, 36}})) return Cell::Solid;
        if (in({{5, 7}, {21, 23}})) return Cell::Platform;
        break;
    case 2:
        if (in({{1, 3}, {17, 19}})) return Cell::Solid;
        if (in({{4, 6}})) return Cell::Platform;
        break;
    case 3:
        if (in({{1, 4}, {9, 11}, {25, 27}})) return Cell::Solid;
        if (in({{12, 15}})) return Cell::Platform;
        break;
    case 4:
        if (in({{1, 3}, {7, 7}, {17, 19}, {23, 23}, {33, 35}})) return Cell::Solid;
        if (in({{4, 6}})) return Cell::Platform;
        break;
    }
    return Cell::Empty;
}

// Where an enemy that never moves up or down spawns in the air, a plank goes under its feet;
// then nothing of the design is left in the body of any of them. Planks first and bodies after,
// so that stacked windmills keep the part of their plank that lies beside the one above.
void PlacePerches(Design& d, const StageInfo& s) {
    const std::vector<CellBox> bodies = StandingBodies(s);
    for (const CellBox& b : bodies) {
        bool feet = false;
        for (int c = b.c0; c <= b.c1; ++c) feet = feet || d.get(b.r1 + 1, c) != kAir;
        if (!feet) d.Plank(b.c0, b.c1, b.r1 + 1);
    }
    for (const CellBox& b : bodies) d.Clear(b.c0, b.c1, b.r0, b.r1);
}

TileMap BuildMap(const StageInfo& s) {
    if (s.arena) {
        TileMap m = ToCodes(DesignArena(), s.stage);
        WriteArenaDecor(m, s.stage);
        return m;
    }
    Design d = s.stage == 1   ? DesignStage1()
               : s.stage == 2 ? DesignStage2()
               : s.stage == 3 ? DesignStage3()
                              : DesignStage4();
    PlacePerches(d, s);
    // Lift bands are kept clear whatever the design put there.
    for (const Lift& l : s.lifts) {
        const CellBox band = LiftBand(l);
        d.Clear(band.c0, band.c1, band.r0, band.r1);
    }
    return ToCodes(d, s.stage);
}

std::string MapToCsv(const TileMap& m) {
    std::string out;
    for (const auto& row : m) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) out += ',';
            out += std::to_string(row[c]);
        }
        out += '\n';
    }
    return out;
}

int JumpReach(int dyTiles, bool airJump) {
    if (dyTiles < -64 || dyTiles > 8) return -1;
    const Envelope& e = GetEnvelope();
    return airJump ? e.twice[dyTiles + 64] : e.single[dyTiles + 64];
}

std::vector<std::string> CheckMap(const StageInfo& s, const TileMap& m) {
    std::vector<std::string> bad;
    auto fail = [&](const std::string& what) { bad.push_back(s.file + ": " + what); };
    auto cellName = [](int r, int c) { return "(col " + std::to_string(c) + ", row " + std::to_string(r) + ")"; };

    // 1. Size and code range. map_check reads the written files with the game's own parser.
    if (int(m.size()) != s.rows) fail("has " + std::to_string(m.size()) + " rows");
    for (const auto& row : m)
        if (int(row.size()) != s.cols) {
            fail("a row has " + std::to_string(row.size()) + " columns");
            break;
        }
    if (!bad.empty()) return bad;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c)
            if (m[size_t(r)][size_t(c)] < 0 || m[size_t(r)][size_t(c)] > 255)
                fail("code out of range at " + cellName(r, c));

    Grid g{s.stage, s.rows, s.cols, &m};

    // 2. Starts stand on floor with a free body; hearts are free.
    for (const Point& p : s.starts) {
        if (g.boxHitsSolid(p.x, p.y, 16, 43))
            fail("start " + std::to_string(p.x) + "," + std::to_string(p.y) + " is inside rock");
        // On a stage she stands on the tile row her start implies; in an
        // arena she hangs above the floor and drops onto it.
        int fr = (p.y + 49) / 16;
        bool floor = g.floorTile(fr, p.x / 16);
        if (s.arena)
            for (int r = fr; r < s.rows && !floor; ++r) floor = g.floorTile(r, p.x / 16);
        if (!floor) fail("no floor under start " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    for (const Point& p : s.hearts)
        if (g.boxHitsSolid(p.x, p.y, 36, 36))
            fail("heart at " + std::to_string(p.x) + "," + std::to_string(p.y) + " is inside rock");

    // 3. Enemies: none embedded, walkers on floor, droppers above some floor.
    for (const Spawn& e : s.spawns) {
        KindSize k = SizeOfKind(e.kind);
        int x = e.col * 16, y = (e.row + 1) * 16 - k.h;
        std::string who = "enemy kind " + std::to_string(e.kind) + " at " + cellName(e.row, e.col);
        if (g.boxHitsSolid(x, y, k.w, k.h)) fail(who + " is inside rock");
        if (IsWalker(e.kind) && !g.floorTile(e.row + 1, e.col)) fail(who + " has no floor under it");
        if (StandsStill(e.kind)) {
            // Its feet on a Solid or Platform cell, its body in empty cells. Where the fixed lifts
            // and spawns leave no cell under it for a floor, no map can give it one.
            const CellBox body = SpawnBody(e);
            bool feet = false, room = false, bodyClear = true;
            for (int c = body.c0; c <= body.c1; ++c) {
                feet = feet || g.floorTile(e.row + 1, c);
                room = room || PerchAllowed(s, e.row + 1, c);
                for (int r = body.r0; r <= body.r1; ++r) bodyClear = bodyClear && !g.floorTile(r, c);
            }
            if (!feet && room) fail(who + " stands on nothing");
            if (!bodyClear) fail(who + " has a tile in its body");
        }
        if (NeedsFloorBelow(e.kind)) {
            bool any = false;
            for (int r = e.row + 1; r < s.rows && !any; ++r) any = g.floorTile(r, e.col);
            if (!any) fail(who + " has nothing to land on");
        }
    }

    // 4. Lift bands clear, rest rows flush with a floor, room above the top.
    for (const Lift& l : s.lifts) {
        int top = (l.timer == 0 ? l.y - 100 : l.y), bottom = (l.timer == 0 ? l.y : l.y + 100);
        int rest = l.timer == 0 ? bottom : top;
        const CellBox band = LiftBand(l);
        const int c0 = band.c0, c1 = band.c1;
        std::string who = "lift " + std::to_string(l.x) + "," + std::to_string(l.y);
        for (int r = band.r0; r <= band.r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (g.floorTile(r, c)) fail(who + " band holds a tile at " + cellName(r, c));
        int fr = (rest + 1) / 16;
        auto walkable = [&](int c) { return g.floorTile(fr, c) && !g.solid(fr - 1, c); };
        if (!walkable(c0 - 1) && !walkable(c1 + 1)) fail(who + " rests where no floor meets it");
        if (g.boxHitsSolid(l.x, top - 43, 48, 43)) fail(who + " has no headroom at its top");
    }

    // 5. Arenas.
    if (s.arena) {
        for (int c = 0; c < s.cols; ++c) {
            for (int r = 12; r <= 14; ++r)
                if (!g.solid(r, c)) fail("arena floor missing at " + cellName(r, c));
            for (int r = 0; r <= 11; ++r)
                if (g.floorTile(r, c)) fail("arena has a tile above its floor at " + cellName(r, c));
        }
    }

    // 7. No passages she could only crawl through (16 to 42 px tall).
    for (int c = 0; c < s.cols; ++c)
        for (int r = 1; r + 1 < s.rows; ++r) {
            if (!g.solid(r - 1, c) || g.solid(r, c)) continue;
            int h = 0;
            while (r + h < s.rows && !g.floorTile(r + h, c)) ++h;
            if (r + h < s.rows && h >= 1 && h <= 2) fail("low passage at " + cellName(r, c));
        }

    // 6. The goal line can be reached from every start.
    if (!s.arena) {
        Reach reach{g, {}, {}};
        for (const Lift& l : s.lifts) {
            int topS = (l.timer == 0 ? l.y - 100 : l.y), botS = (l.timer == 0 ? l.y : l.y + 100);
            int rb = (botS + 16) / 16, rt = (topS + 16) / 16;  // the lower of the rows she could stand on
            for (int c = l.x / 16; c <= (l.x + 47) / 16; ++c) {
                reach.liftFloor.push_back({rb, c});
                reach.liftFloor.push_back({rt, c});
                reach.rides.push_back({{rb - 1, c}, {rt - 1, c}});
            }
        }
        int goalCol = s.goalX / 16;
        for (size_t i = 0; i < s.starts.size(); ++i) {
            const Point& p = s.starts[i];
            int r = (p.y + 49) / 16 - 1, c = p.x / 16;
            auto seen = reach.search(r, c);
            bool reached = false;
            for (int rr = 0; rr < s.rows && !reached; ++rr)
                for (int cc = goalCol; cc < s.cols && !reached; ++cc)
                    if (seen[size_t(rr) * s.cols + cc]) {
                        // The walk-out: floor all the way to the right wall.
                        bool floor = true;
                        for (int k = cc; k < s.cols; ++k)
                            if (!g.floorTile(rr + 1, k) || !reach.bodyFree(rr, k)) {
                                floor = g.solid(rr, k);
                                break;
                            }
                        reached = floor;
                    }
            if (!reached) {
                int far = -1;
                for (int rr = 0; rr < s.rows; ++rr)
                    for (int cc = 0; cc < s.cols; ++cc)
                        if (seen[size_t(rr) * s.cols + cc]) far = std::max(far, cc);
                fail("goal not reachable from start " + std::to_string(i) + " (she gets to column " +
                     std::to_string(far) + ")");
            }
        }
    }
    return bad;
}

}  // namespace datagen
