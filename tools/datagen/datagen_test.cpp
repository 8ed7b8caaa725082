// Runs the generator as the build does and checks what it wrote: the same
// bytes on every run, every file of the asset tables present and decodable,
// and the maps keeping to the rules the game depends on.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "canvas.h"
#include "datagen.h"
#include "maps.h"

namespace fs = std::filesystem;
using namespace datagen;

namespace {

std::vector<uint8_t> Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

fs::path dirA, dirB;

// One word for the shell, whatever the path holds: spaces, quotes.
std::string ShellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

void TwoRunsWriteIdenticalBytes() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dirA))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), dirA));
    ASSERT_GT(files.size(), 250u);
    size_t countB = 0;
    for (const auto& e : fs::recursive_directory_iterator(dirB))
        if (e.is_regular_file()) ++countB;
    EXPECT_EQ(files.size(), countB);
    for (const fs::path& rel : files) EXPECT_EQ(Slurp(dirA / rel), Slurp(dirB / rel)) << rel;
}

void EveryTableFileExistsAndDecodes() {
    for (const std::string& rel : ExpectedFiles()) {
        fs::path p = dirA / rel;
        ASSERT_TRUE(fs::exists(p)) << rel;
        auto bytes = Slurp(p);
        std::string ext = p.extension().string();
        if (ext == ".png") {
            Canvas c;
            EXPECT_TRUE(ReadPng(p.string(), c)) << rel;
            EXPECT_GT(c.width() * c.height(), 0) << rel;
        } else if (ext == ".jpg") {
            ASSERT_GE(bytes.size(), 4u);
            EXPECT_TRUE(bytes[0] == 0xFF && bytes[1] == 0xD8) << rel;
            EXPECT_TRUE(bytes[bytes.size() - 2] == 0xFF && bytes.back() == 0xD9) << rel;
        } else if (ext == ".wav") {
            ASSERT_GE(bytes.size(), 44u) << rel;
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF") << rel;
            EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE") << rel;
            EXPECT_EQ(Le16(bytes, 20), 1) << rel;  // PCM
            EXPECT_EQ(Le16(bytes, 22), 1) << rel;  // mono
            uint32_t rate = Le32(bytes, 24);
            EXPECT_TRUE(rate == 22050 || rate == 44100) << rel;
            EXPECT_EQ(Le16(bytes, 34), 16) << rel;
            uint32_t data = Le32(bytes, 40);
            EXPECT_EQ(data + 44, bytes.size()) << rel;
            double seconds = data / 2.0 / rate;
            EXPECT_GT(seconds, 0.05) << rel;
            EXPECT_LT(seconds, 2.0) << rel;
        } else if (ext == ".mp3") {
            ASSERT_GT(bytes.size(), 1000u) << rel;
            EXPECT_EQ(bytes[0], 0xFF) << rel;
            EXPECT_EQ(bytes[1] & 0xE0, 0xE0) << rel;
            // The info tag sits inside the first frame.
            std::string head(bytes.begin(), bytes.begin() + 200);
            EXPECT_TRUE(head.find("Info") != std::string::npos || head.find("Xing") != std::string::npos) << rel;
            EXPECT_NE(head.find("LAME"), std::string::npos) << rel;
        }
    }
    EXPECT_TRUE(fs::exists(dirA / "icon.png"));
}

// Sizes the drawing code depends on, a row per kind of picture.
void PicturesHaveTheSizesTheDrawingExpects() {
    struct Case {
        const char* rel;
        int w, h;
    };
    const Case cases[] = {
        {"dat/background_stage1.png", 500, 240},
        {"dat/background3_stage4.png", 500, 240},
        {"dat/map_stage3.png", 256, 256},
        {"dat/object/lift.png", 48, 10},
        {"dat/player/stand.png", 24, 44},
        {"dat/player/walk8.png", 24, 44},
        {"dat/player/jump1.png", 28, 44},
        {"dat/player/rolling2.png", 36, 20},
        {"dat/player/attack1-2.png", 40, 44},
        {"dat/player/attack1-3s.png", 112, 48},
        {"dat/player/throw2-1.png", 32, 44},
        {"dat/enemy/fairly/f3_dash.png", 24, 60},
        {"dat/enemy/hoarel/tossin0.png", 72, 40},
        {"dat/enemy/vesko/kaiten3.5.png", 40, 60},
        {"dat/enemy/dralune/slash2.png", 64, 48},
        {"dat/enemy/pyrrin/fly.png", 40, 80},
        {"dat/enemy/flower/f2_shot1.png", 32, 40},
        {"dat/enemy/pyrrin/shot3.png", 360, 24},
        {"dat/system/life_5.png", 88, 14},
        {"dat/system/timestopbar.png", 83, 8},
        {"dat/system/enemy_lifebar.png", 120, 20},
        {"dat/system/spot.png", 64, 440},
        {"dat/system/screen.png", 320, 240},
        {"dat/load.png", 320, 240},
        {"icon.png", 32, 32},
    };
    for (const Case& c : cases) {
        Canvas img;
        ASSERT_TRUE(ReadPng((dirA / c.rel).string(), img)) << c.rel;
        EXPECT_EQ(img.width(), c.w) << c.rel;
        EXPECT_EQ(img.height(), c.h) << c.rel;
    }
}

void PixelRulesOfSheetsLayersAndGlows() {
    // Tile-sheet cell 0 is fully transparent; a solid code is opaque.
    for (int s = 1; s <= 4; ++s) {
        Canvas sheet;
        ASSERT_TRUE(ReadPng((dirA / ("dat/map_stage" + std::to_string(s) + ".png")).string(), sheet));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(sheet.Get(x, y).a, 0) << "stage " << s;
        EXPECT_EQ(sheet.Get(16 + 8, 8).a, 255) << "code 1 of stage " << s;
    }
    // Glows added without alpha must be black wherever they are clear.
    for (const char* rel : {"dat/enemy/hoarel/laser.png", "dat/enemy/hoarel/effect.png", "dat/enemy/vesko/laser.png",
                            "dat/system/spot.png"}) {
        Canvas c;
        ASSERT_TRUE(ReadPng((dirA / rel).string(), c));
        int lit = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                Rgba p = c.Get(x, y);
                if (p.a == 0) {
                    ASSERT_TRUE(p.r == 0 && p.g == 0 && p.b == 0) << rel;
                } else {
                    ++lit;
                }
            }
        EXPECT_GT(lit, 0) << rel;
    }
    // The spotlight's upper half is dark; it turns about its centre.
    Canvas spot;
    ASSERT_TRUE(ReadPng((dirA / "dat/system/spot.png").string(), spot));
    for (int x = 0; x < 64; ++x) EXPECT_EQ(spot.Get(x, 100).a, 0);
    // Stage-3 layers repeat every 100 px; layer 1 pictures are opaque.
    Canvas l2;
    ASSERT_TRUE(ReadPng((dirA / "dat/background2_stage3.png").string(), l2));
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 400; x += 13) ASSERT_EQ(l2.Get(x, y), l2.Get(x + 100, y)) << x << "," << y;
    Canvas l1;
    ASSERT_TRUE(ReadPng((dirA / "dat/background_stage2.png").string(), l1));
    for (int y = 0; y < 240; y += 5)
        for (int x = 0; x < 500; x += 5) ASSERT_EQ(l1.Get(x, y).a, 255);
}

void MapFilesParseToTheSceneSizes() {
    for (const StageInfo& s : AllStages()) {
        auto bytes = Slurp(dirA / s.file);
        // Exactly `cols` fields of one to four digits on every line, no carriage returns: what the
        // game's parser reads whole (map_check reads these files with it).
        size_t lineStart = 0;
        int lines = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') {
                int commas = 0, digits = 0;
                for (size_t k = lineStart; k < i; ++k) {
                    if (bytes[k] == ',') {
                        ASSERT_GT(digits, 0) << s.file << " line " << lines;
                        digits = 0;
                        ++commas;
                        continue;
                    }
                    ASSERT_TRUE(bytes[k] >= '0' && bytes[k] <= '9') << s.file << " line " << lines;
                    ASSERT_LE(++digits, 4) << s.file << " line " << lines;
                }
                ASSERT_GT(digits, 0) << s.file << " line " << lines;
                EXPECT_EQ(commas + 1, s.cols) << s.file << " line " << lines;
                lineStart = i + 1;
                ++lines;
            }
        EXPECT_EQ(lines, s.rows) << s.file;
    }
}

}  // namespace

// The real program, run twice as the build runs it; each part below checks
// one promise about what it wrote. One test, so the folder is made once.
// The generator and its output live in folders whose names have spaces, as a checkout's may.
TEST(Generated, DataSet) {
    fs::path base = fs::temp_directory_path() / ("quorvane datagen test " + std::to_string(::getpid()));
    fs::remove_all(base);
    dirA = base / "run a";
    dirB = base / "run b";
    const fs::path generator = base / "the generator's folder" / "quorvane_datagen";
    fs::create_directories(generator.parent_path());
    fs::create_symlink(QUORVANE_DATAGEN_EXE, generator);
    for (const fs::path& d : {dirA, dirB}) {
        std::string cmd = ShellWord(generator.string()) + " " + ShellWord(d.string());
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    // A part to a line.
    // clang-format off
    { SCOPED_TRACE("identical bytes"); TwoRunsWriteIdenticalBytes(); }
    { SCOPED_TRACE("files decode"); EveryTableFileExistsAndDecodes(); }
    { SCOPED_TRACE("sizes"); PicturesHaveTheSizesTheDrawingExpects(); }
    { SCOPED_TRACE("pixel rules"); PixelRulesOfSheetsLayersAndGlows(); }
    { SCOPED_TRACE("map files"); MapFilesParseToTheSceneSizes(); }
    // clang-format on
    fs::remove_all(base);
}

// ---- the title picture ------------------------------------------------------

// The logo reads on plain night sky: nothing bright (the moon, a star, the tower) lies under it or
// within two pixels of it, and the logo itself draws nowhere outside the box it is kept clear by.
TEST(TitlePicture, LogoStandsOnPlainSkyWithinItsBox) {
    const Canvas scene = TitleScene(), picture = TitlePicture();
    const Box box = TitleLogoBox();
    ASSERT_EQ(scene.width(), 320);
    ASSERT_EQ(scene.height(), 240);
    ASSERT_TRUE(box.x >= 2 && box.y >= 2 && box.x + box.w + 2 <= 320 && box.y + box.h + 2 <= 240);
    auto luma = [](Rgba p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; };
    auto inside = [&](int x, int y, int margin) {
        return x >= box.x - margin && x < box.x + box.w + margin && y >= box.y - margin && y < box.y + box.h + margin;
    };
    int bright = 0, strayLogo = 0, logoPixels = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            if (inside(x, y, 2) && luma(scene.Get(x, y)) > 48) ++bright;
            if (picture.Get(x, y) == scene.Get(x, y)) continue;
            ++(inside(x, y, 0) ? logoPixels : strayLogo);
        }
    EXPECT_EQ(bright, 0) << "bright pixels under the logo";
    EXPECT_EQ(strayLogo, 0) << "the logo drawn outside its box";
    EXPECT_GT(logoPixels, 500);
}

// ---- map rules, without running the program --------------------------------

TEST(Maps, BundledMapsPassTheChecklist) {
    for (const StageInfo& s : AllStages()) {
        auto problems = CheckMap(s, BuildMap(s));
        EXPECT_TRUE(problems.empty()) << s.file << ": " << (problems.empty() ? "" : problems[0]);
    }
}

TEST(Maps, KeyConstraintsHoldDirectly) {
    for (const StageInfo& s : AllStages()) {
        TileMap m = BuildMap(s);
        ASSERT_EQ(int(m.size()), s.rows);
        auto cls = [&](int r, int c) { return ClassOf(s.stage, m[size_t(r)][size_t(c)]); };
        if (s.arena) {
            for (int c = 0; c < 20; ++c) {
                for (int r = 12; r < 15; ++r) EXPECT_EQ(cls(r, c), Cell::Solid) << s.file;
                for (int r = 0; r < 12; ++r) EXPECT_EQ(cls(r, c), Cell::Empty) << s.file;
            }
            continue;
        }
        for (const Point& p : s.starts) {
            int col = p.x / 16, floorRow = (p.y + 49) / 16;
            EXPECT_NE(cls(floorRow, col), Cell::Empty) << s.file << " start " << p.x;
            for (int r = p.y / 16; r < floorRow; ++r) EXPECT_NE(cls(r, col), Cell::Solid) << s.file;
        }
        for (const Spawn& e : s.spawns) {
            if (e.kind == 2 || e.kind == 16) {
                EXPECT_NE(cls(e.row + 1, e.col), Cell::Empty) << s.file;
            }
        }
        for (const Lift& l : s.lifts) {
            int top = l.timer == 0 ? l.y - 100 : l.y, bottom = l.timer == 0 ? l.y : l.y + 100;
            for (int r = top / 16; r <= bottom / 16; ++r)
                for (int c = l.x / 16; c <= (l.x + 47) / 16; ++c) EXPECT_EQ(cls(r, c), Cell::Empty) << s.file;
        }
    }
}

// The checker must notice broken maps, or its passing means nothing.
TEST(Maps, CheckerCatchesBrokenMaps) {
    const StageInfo& stage1 = AllStages()[0];
    const StageInfo& arena = AllStages()[1];
    const StageInfo& stage4 = AllStages()[6];
    struct Case {
        const char* what;
        const StageInfo* s;
        std::function<void(TileMap&)> breakIt;
        const char* expect;
    };
    const Case cases[] = {
        {"short row", &stage1, [](TileMap& m) { m[3].pop_back(); }, "columns"},
        {"rock in the start", &stage1, [](TileMap& m) { m[44][2] = 2; }, "inside rock"},
        {"floor gone under start", &stage1, [](TileMap& m) { m[46][2] = 0; }, "no floor under start"},
        {"tile in a lift band", &stage1, [](TileMap& m) { m[36][128] = 2; }, "band"},
        {"walker floor removed", &stage1,
         [](TileMap& m) {
             m[44][43] = 0;
             m[44][44] = 0;
         },
         "no floor"},
        {"five-digit field", &stage1, [](TileMap& m) { m[10][10] = 99999; }, "out of range"},
        {"chasm before the goal", &stage1,
         [](TileMap& m) {
             for (auto& row : m)
                 for (int c = 262; c < 280; ++c) row[size_t(c)] = 0;
         },
         "goal not reachable"},
        // The first flower of stage 4 stands at column 15, row 91, its body over columns 15 and 16.
        {"flower left in the air", &stage4, [](TileMap& m) { m[92][15] = m[92][16] = 0; }, "stands on nothing"},
        {"plank through a flower", &stage4, [](TileMap& m) { m[90][16] = 4; }, "tile in its body"},
        {"hole in arena floor", &arena, [](TileMap& m) { m[12][7] = 0; }, "arena floor missing"},
        {"ledge in arena", &arena, [](TileMap& m) { m[8][5] = 1; }, "above its floor"},
    };
    for (const Case& c : cases) {
        TileMap m = BuildMap(*c.s);
        c.breakIt(m);
        auto problems = CheckMap(*c.s, m);
        bool found = false;
        for (const auto& p : problems) found = found || p.find(c.expect) != std::string::npos;
        EXPECT_TRUE(found) << c.what;
    }
}

TEST(Maps, JumpEnvelopeMatchesTheMovementRules) {
    // A ground jump clears three tiles but not four; the air jump adds about
    // two more. Gaps of five tiles are crossable with one jump.
    EXPECT_GE(JumpReach(3, false), 1);
    EXPECT_EQ(JumpReach(4, false), -1);
    EXPECT_GE(JumpReach(5, true), 1);
    EXPECT_EQ(JumpReach(7, true), -1);
    EXPECT_GE(JumpReach(0, false), 5);
    EXPECT_GE(JumpReach(0, true), 8);
    EXPECT_GT(JumpReach(-4, false), JumpReach(0, false));
}
