// The 27 sound effects, each a few tenths of a second of synthesis.
#include <algorithm>
#include <functional>

#include "synth.h"

namespace datagen {

std::vector<uint8_t> WavBytes(const Samples& s, int rate) {
    std::vector<uint8_t> b;
    // Laid out by hand: the header a chunk to a line.
    // clang-format off
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i])); };
    uint32_t data = uint32_t(s.size() * 2);
    tag("RIFF"); u32(36 + data); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(uint32_t(rate)); u32(uint32_t(rate * 2)); u16(2); u16(16);
    tag("data"); u32(data);
    // clang-format on
    for (float v : s) {
        int q = int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(uint16_t(int16_t(q)));
    }
    return b;
}

double RmsDb(const Samples& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? -200.0 : 10 * std::log10(std::max(sum / double(s.size()), 1e-20));
}

double LoudestRmsDb(const Samples& s, int rate, double seconds) {
    const size_t window = std::min(s.size(), std::max<size_t>(1, size_t(seconds * rate)));
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= window) sum -= double(s[i - window]) * s[i - window];
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    return s.empty() ? -200.0 : 10 * std::log10(std::max(loudest / double(window), 1e-20));
}

void ScaleToDb(Samples& s, double levelDb, double db) {
    const double gain = DbGain(db - levelDb);
    for (float& v : s) v = float(v * gain);
}

namespace {

constexpr int kRate = 22050;

struct Fx {
    Samples s;
    Rng rng;
    double phase = 0, phase2 = 0;
    LowPass lp, lp2;
    explicit Fx(double seconds, uint64_t seed) : s(size_t(seconds * kRate), 0.0f), rng(seed) {}
    double t(size_t i) const { return double(i) / kRate; }
    double dur() const { return double(s.size()) / kRate; }
    float noise() { return float(rng.Uniform() * 2 - 1); }
};

// Exponential decay envelope with a tiny attack so nothing clicks; silent before t = 0, so a
// partial that enters later than the sound's start is not heard until it does.
double Env(double t, double decay, double attack = 0.003) { return Attack(t, attack) * std::exp(-t / decay); }

// Sets an effect's loudness: the RMS of its loudest 50 ms, in dB against full scale; a sound
// whose peak would then stand above kEffectPeakDb is brought down to it.
void Master(Samples& s, double loudnessDb) {
    ScaleToDb(s, LoudestRmsDb(s, kRate, 0.05), loudnessDb);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak > DbGain(kEffectPeakDb)) ScaleToDb(s, 20 * std::log10(peak), kEffectPeakDb);
    // Fade the last 5 ms so every effect ends on silence.
    size_t n = std::min<size_t>(s.size(), kRate / 200);
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= float(i) / float(n);
}

// A tone gliding from f0 to f1 (exponentially) with a wave shape and decay.
Samples Sweep(double seconds, int wave, double f0, double f1, double decay, uint64_t seed = 1) {
    Fx fx(seconds, seed);
    for (size_t i = 0; i < fx.s.size(); ++i) {
        double t = fx.t(i), u = t / seconds;
        double f = f0 * std::pow(f1 / f0, u);
        fx.phase += f / kRate;
        fx.s[i] = float(Osc(wave, fx.phase) * Env(t, decay));
    }
    return fx.s;
}

// Filtered noise with a cutoff that follows `cut(u)` over the sound.
Samples Noise(double seconds, double decay, const std::function<double(double)>& cut, uint64_t seed) {
    Fx fx(seconds, seed);
    for (size_t i = 0; i < fx.s.size(); ++i) {
        double t = fx.t(i);
        float n = fx.lp.Run(fx.noise(), cut(t / seconds), kRate);
        fx.s[i] = float(n * Env(t, decay) * 2.5);
    }
    return fx.s;
}

Samples Mixed(std::initializer_list<std::pair<Samples, float>> parts, double offset2 = 0) {
    size_t n = 0;
    for (auto& p : parts) n = std::max(n, p.first.size());
    Samples out(n + size_t(offset2 * kRate), 0.0f);
    int k = 0;
    for (auto& p : parts) {
        size_t off = (k == 1) ? size_t(offset2 * kRate) : 0;
        for (size_t i = 0; i < p.first.size(); ++i) out[i + off] += p.first[i] * p.second;
        ++k;
    }
    return out;
}

Samples Notes(std::initializer_list<double> midi, double step, int wave, double decay) {
    size_t stepN = size_t(step * kRate);
    Samples out(stepN * midi.size() + size_t(decay * 4 * kRate), 0.0f);
    size_t k = 0;
    for (double m : midi) {
        double ph = 0, f = NoteHz(m);
        for (size_t i = 0; i + k * stepN < out.size(); ++i) {
            double t = double(i) / kRate;
            ph += f / kRate;
            out[i + k * stepN] += float(Osc(wave, ph) * Env(t, decay));
        }
        ++k;
    }
    return out;
}

}  // namespace

// Steady tones (the jump, the shots, the alarm, the charge) sit a few dB under kEffectDb: a bright
// tone is heard louder than a noise burst of the same RMS, and the shots come in volleys. The gems
// sit 9 dB under: a handful picked up in one frame restarts all three voices of each gem sound at
// once, and three voices of one sound add in phase.
void MakeSounds(Out& out) {
    auto save = [&](const char* name, Samples s, double loudnessDb = kEffectDb) {
        Master(s, loudnessDb);
        out.Bytes(std::string("dat/sound/") + name + ".wav", WavBytes(s, kRate));
    };
    // The formatter would break a call that takes a lambda among its arguments before its first one.
    // clang-format off
    // Taking a hit: a harsh falling buzz over a thud.
    save("damage", Mixed({{Sweep(0.3, 1, 420, 90, 0.12), 1.0f},
                          {Noise(0.2, 0.06, [](double) { return 1500.0; }, 2), 0.6f}}));
    // Landing: a soft low thump.
    save("land", Mixed({{Sweep(0.1, 0, 130, 55, 0.03), 1.0f},
                        {Noise(0.08, 0.02, [](double) { return 600.0; }, 3), 0.5f}}));
    // Sword swing: a whoosh whose brightness rises and falls.
    save("swing", Noise(0.18, 0.08, [](double u) { return 600 + 5000 * std::sin(u * 3.14159); }, 4));
    // A blade connecting: sharp crack plus a ringing body.
    save("attack", Mixed({{Noise(0.12, 0.025, [](double) { return 7000.0; }, 5), 1.0f},
                          {Sweep(0.15, 1, 260, 140, 0.04), 0.7f}}));
    // Sliding: gritty scrape.
    save("slide", Noise(0.32, 0.2, [](double u) { return 2500 - 1800 * u; }, 6));
    // An enemy destroyed: pop, falling chirp and a spray of noise.
    save("gekiha", Mixed({{Sweep(0.35, 4, 900, 120, 0.12), 1.0f},
                          {Noise(0.3, 0.1, [](double u) { return 5000 - 4000 * u; }, 7), 0.7f}}));
    // clang-format on
    // Jump: a quick rising blip.
    save("jump", Sweep(0.13, 4, 280, 760, 0.09), kEffectDb - 3);
    // Gem: two bright high notes.
    save("item", Notes({88, 95}, 0.05, 0, 0.06), kEffectDb - 9);
    // Heal: a rising arpeggio.
    save("heal", Notes({72, 76, 79, 84, 88}, 0.07, 3, 0.12));
    save("item2", Notes({84, 88, 91}, 0.045, 0, 0.07), kEffectDb - 9);
    save("item3", Notes({79, 86, 91, 98}, 0.05, 4, 0.1), kEffectDb - 9);
    // Shots.
    save("shot", Sweep(0.09, 1, 1100, 500, 0.05), kEffectDb - 3);
    save("shot2", Sweep(0.14, 4, 700, 250, 0.07), kEffectDb - 3);
    // The bucket creature: a springy boing.
    {
        Fx fx(0.45, 8);
        for (size_t i = 0; i < fx.s.size(); ++i) {
            double t = fx.t(i);
            double f = 180 + 140 * std::sin(t * 28) * std::exp(-t * 5);
            fx.phase += f / kRate;
            fx.s[i] = float(Osc(3, fx.phase) * Env(t, 0.2));
        }
        save("wellra", fx.s, kEffectDb - 2);
    }
    // Beam: a sustained wobbling buzz.
    {
        Fx fx(0.7, 9);
        for (size_t i = 0; i < fx.s.size(); ++i) {
            double t = fx.t(i), u = t / fx.dur();
            double f = 220 + 25 * std::sin(t * 60);
            fx.phase += f / kRate;
            fx.phase2 += f * 1.505 / kRate;
            double env = std::min(1.0, t / 0.03) * (1 - u);
            fx.s[i] = float((Osc(2, fx.phase) + 0.5 * Osc(1, fx.phase2)) * env);
        }
        save("beam", fx.s);
    }
    // Ice: a cold shimmer of high partials.
    {
        Fx fx(0.5, 10);
        double freqs[5];
        for (double& f : freqs) f = fx.rng.Range(2000, 4500);
        for (size_t i = 0; i < fx.s.size(); ++i) {
            double t = fx.t(i), v = 0;
            for (int k = 0; k < 5; ++k) v += std::sin(2 * 3.14159265 * freqs[k] * t + k) * Env(t - k * 0.04, 0.12);
            fx.s[i] = float(v);
        }
        save("ice", fx.s);
    }
    // clang-format off
    save("jump2", Mixed({{Sweep(0.16, 4, 400, 1100, 0.1), 1.0f},
                         {Noise(0.12, 0.06, [](double u) { return 2000 + 4000 * u; }, 11), 0.5f}}));
    save("gekiha2", Mixed({{Sweep(0.5, 1, 600, 60, 0.18), 0.8f},
                           {Noise(0.55, 0.2, [](double u) { return 4000 - 3500 * u; }, 12), 1.0f}}));
    // Explosion: long rumbling noise.
    save("bakuha", Mixed({{Noise(0.9, 0.3, [](double u) { return 1800 - 1500 * u; }, 13), 1.0f},
                          {Sweep(0.6, 0, 90, 35, 0.25), 0.8f}}));
    // clang-format on
    // Warning: a two-tone alarm, three times.
    {
        Fx fx(0.75, 14);
        for (size_t i = 0; i < fx.s.size(); ++i) {
            double t = fx.t(i);
            int step = int(t / 0.125);
            double f = (step % 2) ? 660 : 880;
            fx.phase += f / kRate;
            double local = t - step * 0.125;
            fx.s[i] = float(Osc(1, fx.phase) * std::min(1.0, local / 0.005) * std::min(1.0, (0.125 - local) / 0.01));
        }
        save("yokan", fx.s, kEffectDb - 2);
    }
    // clang-format off
    // Jet: rushing air that swells.
    save("jet", Noise(0.6, 10.0, [](double u) { return 800 + 4000 * u; }, 15));
    // Wave blast: a deep boom with a rolling tail.
    save("hadou", Mixed({{Sweep(0.7, 0, 200, 40, 0.3), 1.0f},
                         {Noise(0.7, 0.25, [](double u) { return 3000 - 2500 * u; }, 16), 0.6f}}));
    // clang-format on
    // Charge: a rising tone with a tremble.
    {
        Fx fx(0.9, 17);
        for (size_t i = 0; i < fx.s.size(); ++i) {
            double t = fx.t(i), u = t / fx.dur();
            double f = 150 * std::pow(8.0, u);
            fx.phase += f / kRate;
            double trem = 0.7 + 0.3 * std::sin(t * 2 * 3.14159 * 18);
            fx.s[i] = float(Osc(4, fx.phase) * trem * std::min(1.0, u * 4) * std::min(1.0, (1 - u) * 20));
        }
        save("charge", fx.s, kEffectDb - 2);
    }
    // Time stop: a reversed swell into a low bell.
    {
        Fx fx(1.1, 18);
        for (size_t i = 0; i < fx.s.size(); ++i) {
            double t = fx.t(i);
            double swell = t < 0.4 ? std::pow(t / 0.4, 3) : 0.0;
            float n = fx.lp.Run(fx.noise(), 6000, kRate) * float(swell);
            double bt = t - 0.4, bell = 0;
            if (bt >= 0)
                for (double p : {1.0, 2.76, 5.4}) bell += std::sin(2 * 3.14159265 * 330 * p * bt) * Env(bt, 0.35 / p);
            fx.s[i] = float(n + bell * 0.6);
        }
        save("time", fx.s);
    }
    save("beam2", Sweep(0.5, 2, 1800, 200, 0.3));
    // clang-format off
    save("bakuha2", Mixed({{Noise(0.5, 0.15, [](double u) { return 3500 - 3000 * u; }, 19), 1.0f},
                           {Sweep(0.4, 1, 300, 50, 0.15), 0.7f}}));
    // clang-format on
    // Armour: a bright clink of inharmonic partials.
    {
        Fx fx(0.25, 20);
        for (size_t i = 0; i < fx.s.size(); ++i) {
            double t = fx.t(i), v = 0;
            for (double p : {1.0, 2.32, 3.9, 5.1})
                v += std::sin(2 * 3.14159265 * 1250 * p * t) * Env(t, 0.06 / std::sqrt(p));
            fx.s[i] = float(v);
        }
        save("katai", fx.s);
    }
}

}  // namespace datagen
