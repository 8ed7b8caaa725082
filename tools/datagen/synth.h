// Small synthesis toolkit shared by the sound effects and the music.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "datagen.h"

namespace datagen {

using Samples = std::vector<float>;

// Band-limited enough for chiptune use: naive shapes, phase in cycles.
inline float Osc(int wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
    case 0: return float(std::sin(2 * 3.14159265358979323846 * p));  // sine
    case 1: return p < 0.5 ? 0.6f : -0.6f;                           // square
    case 2: return float(0.6 * (2 * p - 1));                         // saw
    case 3: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);           // triangle
    default: return p < 0.25 ? 0.6f : -0.6f;                         // narrow pulse
    }
}

// A linear rise from silence over `seconds`, and silence before it starts: every partial and note
// enters through one, so none steps in at full level and clicks.
inline double Attack(double t, double seconds) { return t <= 0 ? 0.0 : t < seconds ? t / seconds : 1.0; }

inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// One-pole low-pass; cutoff in Hz.
struct LowPass {
    double y = 0;
    float Run(float x, double cutoff, int rate) {
        double a = 1.0 - std::exp(-2 * 3.14159265358979323846 * cutoff / rate);
        y += a * (x - y);
        return float(y);
    }
};

// 16-bit PCM mono WAV bytes.
std::vector<uint8_t> WavBytes(const Samples& s, int rate);

// Levels in dB against full scale (1.0). The game sums a track and up to three voices of each
// effect at unity gain, so the files are mastered for that sum: every track has an RMS of kTrackDb;
// an effect's loudest 50 ms sit at kEffectDb (a few dB less for some, see MakeSounds), unless that
// would put its peak above kEffectPeakDb, where it is held. Several effects often start in one
// frame (a blow, a kill, a spray of gems): held there, the loudest moments of a whole game stay
// about 3 dB under full scale, the effects sit at about the music's loudness rather than far above
// it, and every scene is within a few dB of the title's music alone (build/mix_report measures it).
inline constexpr double kTrackDb = -23;
inline constexpr double kEffectDb = -19;
inline constexpr double kEffectPeakDb = -15;
inline double DbGain(double db) { return std::pow(10.0, db / 20.0); }
double RmsDb(const Samples& s);
// The RMS of the loudest `seconds` of the sound: how loud a short effect is heard, whatever its tail.
double LoudestRmsDb(const Samples& s, int rate, double seconds);
// Scales the sound by the difference between `db` and its level `levelDb`.
void ScaleToDb(Samples& s, double levelDb, double db);

}  // namespace datagen
