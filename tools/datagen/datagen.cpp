/*
 * Drives the whole asset build and checks it. Out roots every written file under one directory,
 * creates parent folders as needed and records each relative path it hands out. GenerateAll runs
 * the maps and every art, sound and music generator against one Out, then compares those recorded
 * paths with ExpectedFiles and throws, listing any that none wrote. Rng is a seeded 64-bit
 * generator whose output depends only on its state, so equal seeds give equal sequences.
 */
#include "datagen.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "maps.h"

namespace datagen {

namespace fs = std::filesystem;

// Joins rel onto the output root, creates missing parent directories and records rel in written_
// before any bytes go out; written_ therefore holds relative paths, the same form ExpectedFiles
// lists.
std::string Out::Prepare(const std::string& rel) {
    fs::path p = fs::path(root_) / rel;
    fs::create_directories(p.parent_path());
    written_.push_back(rel);
    return p.string();
}

void Out::Png(const std::string& rel, const Canvas& c) { WritePng(Prepare(rel), c); }
void Out::Jpeg(const std::string& rel, const Canvas& c, int quality) { WriteJpeg(Prepare(rel), c, quality); }

// The stream opens with trunc, so an existing file is replaced whole; the check after write
// catches both a file that could not be opened and a short write, since a failed open leaves the
// stream failed.
void Out::Bytes(const std::string& rel, const std::vector<uint8_t>& data) {
    std::ofstream f(Prepare(rel), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!f) throw std::runtime_error("cannot write " + rel);
}

// Text is stored byte for byte, with no newline translation, because Bytes opens the file in
// binary mode.
void Out::Text(const std::string& rel, const std::string& text) {
    Bytes(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

uint64_t Rng::Next() {
    // Each call advances the state by a fixed constant and then scrambles it through xor-shifts
    // and multiplies, so output depends only on the seed and the number of calls made.
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Keeps the top 53 bits of Next and scales by 2 to the power -53, so every result lies in [0, 1)
// and is exactly representable as a double.
double Rng::Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
// Scales the same half-open range, so Range(2000, 4500) returns values from 2000 up to, but not
// including, 4500, barring rounding.
double Rng::Range(double a, double b) { return a + (b - a) * Uniform(); }
// Returns 0 to n - 1, so Int(6) gives 0 to 5; n of zero or less gives 0 without calling Next, so
// the sequence does not advance.
int Rng::Int(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }

// Builds the list of every file a full run must produce, as paths relative to the output root.
std::vector<std::string> ExpectedFiles() {
    std::vector<std::string> f;
    auto add = [&](const std::string& dir, std::initializer_list<const char*> names, const char* ext) {
        for (const char* n : names) f.push_back(dir + n + ext);
    };
    f.push_back("dat/load.png");
    add("dat/sound/", {"damage", "land",  "swing", "attack", "slide",  "gekiha", "jump",  "item",    "heal",
                       "item2",  "item3", "shot",  "shot2",  "wellra", "beam",   "ice",   "jump2",   "gekiha2",
                       "bakuha", "yokan", "jet",   "hadou",  "charge", "time",   "beam2", "bakuha2", "katai"},
        ".wav");
    add("dat/sound/",
        {"02_stage1", "01_boss", "04_stage3", "05_stage4", "06_stage5", "07_boss2", "00_title", "00_title2",
         "08_boss3"},
        ".mp3");
    // Nine life images, life_0 through life_8.
    for (int i = 0; i <= 8; ++i) f.push_back("dat/system/life_" + std::to_string(i) + ".png");
    add("dat/system/", {"item", "item2", "item_mid", "item_mid2", "item_big", "item_big2", "item_l", "item_l2"},
        ".png");
    f.push_back("dat/system/title.jpg");
    add("dat/system/", {"save", "screen", "stage1", "otiba", "enemy_lifebar", "timestopbar", "kao", "spot"}, ".png");
    for (int s = 1; s <= 4; ++s) f.push_back("dat/map_stage" + std::to_string(s) + ".png");
    add("dat/",
        {"background_stage1", "background2_stage1", "background3_stage1", "object/lift", "background_stage2",
         "background2_stage2", "background3_stage2", "background_stage3", "background2_stage3", "background3_stage3",
         "background4_stage3", "background_stage4", "background2_stage4", "background3_stage4"},
        ".png");
    add("dat/", {"player/knife1",       "enemy/fairly/shot",  "enemy/fairly/shot2",     "enemy/fairly/shot_big",
                 "enemy/flower/seed",   "enemy/flower/seed2", "enemy/hoarel/laser",     "enemy/hoarel/piller",
                 "enemy/hoarel/effect", "enemy/fairly/shot3", "enemy/vesko/shot1",      "enemy/vesko/shot2",
                 "enemy/vesko/laser",   "enemy/flower/seed3", "enemy/fairly/shot_big2", "enemy/fairly/shot_big3",
                 "enemy/dralune/tuibi", "enemy/dralune/coin", "enemy/pyrrin/shot1",     "enemy/pyrrin/shot2",
                 "enemy/pyrrin/shot3",  "enemy/hoarel/snow"},
        ".png");
    add("dat/effect/", {"slash", "slash2", "circle", "moya", "syuutyuu"}, ".png");
    add("dat/enemy/",
        {"kedama",
         "fairly/fly1",
         "fairly/fly2",
         "fairly/stand",
         "fairly/attack1",
         "fairly/attack2",
         "fairly/stand2",
         "fairly/f2_stand",
         "fairly/f2_stand2",
         "fairly/f2_jump",
         "fairly/big_wing",
         "fairly/big_wing2",
         "fairly/big_stand",
         "fairly/big_stand2",
         "fairly/big_attack1",
         "fairly/big_attack2",
         "wellra/wait1",
         "wellra/wait2",
         "wellra/wait3",
         "wellra/falling",
         "wellra/standing",
         "wellra/standing2",
         "wellra/walking",
         "wellra/walking2",
         "wellra/walking3",
         "wellra/standing3",
         "wellra/standing4",
         "flower/stand1",
         "flower/stand2",
         "flower/stand3",
         "flower/shot1",
         "flower/shot2",
         "hoarel/stand1",
         "hoarel/shot1",
         "hoarel/shot2-0",
         "hoarel/shot2-1",
         "hoarel/shot2-2",
         "hoarel/tossin0",
         "hoarel/tossin1",
         "hoarel/tossin2",
         "huusya",
         "kedama2",
         "hoarel/stand2",
         "hoarel/shot2",
         "hoarel/jump",
         "vesko/stand1",
         "vesko/stand2",
         "vesko/stand3",
         "vesko/jump1",
         "vesko/kaiten1",
         "vesko/kaiten2",
         "vesko/kaiten3",
         "vesko/jump2",
         "vesko/kaiten4",
         "vesko/fall",
         "vesko/kaiten1.5",
         "vesko/kaiten3.5",
         "fairly/f3_stand",
         "fairly/f3_dash",
         "fairly/f3_jump",
         "fairly/f3_tyakuti",
         "flower/f2_stand1",
         "flower/f2_stand2",
         "flower/f2_stand3",
         "flower/f2_shot1",
         "flower/f2_shot2",
         "fairly/big2_stand",
         "fairly/big2_stand2",
         "fairly/big2_attack1",
         "fairly/big2_attack2",
         "vesko/jump3",
         "dralune/stand",
         "dralune/walk",
         "dralune/slash1",
         "dralune/slash2",
         "dralune/shot",
         "dralune/walk2",
         "dralune/slash3",
         "dralune/slash4",
         "dralune/shot2",
         "tori/tori1",
         "tori/tori2",
         "tori/tori3",
         "hosi1",
         "hosi2",
         "pyrrin/stand1",
         "pyrrin/dash",
         "pyrrin/shot",
         "pyrrin/slash1",
         "pyrrin/slash2",
         "pyrrin/rakka",
         "pyrrin/tyakuti",
         "pyrrin/fly",
         "pyrrin/flyshot1",
         "pyrrin/flyshot2",
         "pyrrin/flyshot3"},
        ".png");
    add("dat/player/",
        {"stand",      "walk1",      "walk2",        "walk3",      "jump1",        "jump1-2",    "jump2",
         "hit",        "rolling1",   "rolling2",     "rolling3",   "rolling4",     "attack1-1",  "attack1-2",
         "attack1-3",  "attack1-3s", "attack1-4",    "throw1",     "throw2-1",     "throw2-2",   "throw2-3",
         "throw3",     "airattack1", "airattack1-2", "airattack2", "airattack2-2", "airattack3", "airattack4",
         "airattack5", "airattack6", "airattack6-2", "airattack7", "jump2-2",      "jump1-3",    "stand2",
         "stand3",     "stand4",     "attack1-4s",   "walk4",      "walk5",        "walk6",      "walk7",
         "walk8",      "airjump1",   "airjump2",     "airjump3",   "airjump4",     "attack1-5",  "attack1-6",
         "attack1-7"},
        ".png");
    // Stage data paths come from the same AllStages table MakeMaps writes from, so a new stage
    // extends both at once.
    for (const StageInfo& s : AllStages()) f.push_back(s.file);
    // Sorting and then unique drops any path listed twice, such as a stage file that also appears
    // above.
    std::sort(f.begin(), f.end());
    f.erase(std::unique(f.begin(), f.end()), f.end());
    return f;
}

// Every stage is built, checked and written before any problem is reported, so one run lists the
// faults of all stages with their CSV files on disk to inspect; the throw then stops GenerateAll
// before any art is made.
void MakeMaps(Out& out) {
    std::vector<std::string> problems;
    for (const StageInfo& s : AllStages()) {
        TileMap m = BuildMap(s);
        auto bad = CheckMap(s, m);
        problems.insert(problems.end(), bad.begin(), bad.end());
        out.Text(s.file, MapToCsv(m));
    }
    if (!problems.empty()) {
        std::string all = "the maps break the checklist:";
        for (const auto& p : problems) all += "\n  " + p;
        throw std::runtime_error(all);
    }
}

// The generators run in this fixed order against one Out, and an exception from any of them ends
// the run there.
void GenerateAll(const std::string& outdir) {
    Out out(outdir);
    MakeMaps(out);
    MakeSystemArt(out);
    MakeWorldArt(out);
    MakePlayerArt(out);
    MakeEnemyArt(out);
    MakeSounds(out);
    MakeMusic(out);

    // Only missing files are reported: a file written but absent from ExpectedFiles passes, and a
    // path written twice collapses in the set.
    std::set<std::string> written(out.written().begin(), out.written().end());
    std::string missing;
    for (const std::string& f : ExpectedFiles())
        if (!written.count(f)) missing += "\n  " + f;
    if (!missing.empty()) throw std::runtime_error("no generator wrote:" + missing);
}

}  // namespace datagen
