// quorvane_datagen <outdir>: writes <outdir>/dat/... and <outdir>/icon.png.
#include <cstdio>
#include <exception>

#include "datagen.h"

int main(int argc, char** argv) {
    // Any argument count other than one output directory prints usage and exits 2, apart from the
    // 1 used for generation failures.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <outdir>\n", argc > 0 ? argv[0] : "quorvane_datagen");
        return 2;
    }
    // Generation errors arrive as exceptions; reporting them here makes the exit status 1.
    try {
        datagen::GenerateAll(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvane_datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
