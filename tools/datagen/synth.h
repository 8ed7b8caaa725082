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
    case 0: return float(std::sin(2 * 3.14159265358979323846 * p));         // sine
    case 1: return p < 0.5 ? 0.6f : -0.6f;                                   // square
    case 2: return float(0.6 * (2 * p - 1));                                 // saw
    case 3: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);                  // triangle
    default: return p < 0.25 ? 0.6f : -0.6f;                                 // narrow pulse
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

}  // namespace datagen
