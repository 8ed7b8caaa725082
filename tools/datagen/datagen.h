// The data-folder generator: every picture, sound, track and map the game
// loads, written under one output directory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace datagen {

// Collects what the generators write; every path is relative to the output
// root ("dat/player/stand.png").
class Out {
public:
    explicit Out(std::string root) : root_(std::move(root)) {}
    void Png(const std::string& rel, const Canvas& c);
    void Jpeg(const std::string& rel, const Canvas& c, int quality);
    void Bytes(const std::string& rel, const std::vector<uint8_t>& data);
    void Text(const std::string& rel, const std::string& text);
    const std::vector<std::string>& written() const { return written_; }
    const std::string& root() const { return root_; }

private:
    std::string Prepare(const std::string& rel);
    std::string root_;
    std::vector<std::string> written_;
};

// Small seeded generator (splitmix64) so every run draws the same numbers.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t Next();
    double Uniform();                  // [0, 1)
    double Range(double a, double b);  // [a, b)
    int Int(int n);                    // [0, n)
private:
    uint64_t s_;
};

void MakePlayerArt(Out& out);
void MakeEnemyArt(Out& out);   // ordinary enemies, bosses and their shots
void MakeWorldArt(Out& out);   // scenery layers, tile sheets, the lift
void MakeSystemArt(Out& out);  // HUD, items, title, covers, effects, icon
void MakeSounds(Out& out);
void MakeMusic(Out& out);
void MakeMaps(Out& out);  // throws when a map breaks the checklist

// The title picture; the same without its logo; the box the logo and its shadow take.
struct Box {
    int x, y, w, h;
};
Canvas TitlePicture();
Canvas TitleScene();
Box TitleLogoBox();

// Every file named by the game's asset tables and map list, relative to the
// output root.
std::vector<std::string> ExpectedFiles();

// Writes the whole data set; throws std::runtime_error on any failure,
// including a file of the tables that no generator wrote.
void GenerateAll(const std::string& outdir);

}  // namespace datagen
