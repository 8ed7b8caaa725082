// Nine looping tracks from a small sequencer (lead, bass, arpeggio, drums),
// encoded to MP3 with a LAME info tag so a gapless decoder can loop them.
#include <lame/lame.h>

#include <algorithm>
#include <stdexcept>

#include "synth.h"

namespace datagen {
namespace {

constexpr int kRate = 22050;

struct Style {
    const char* file;
    double bpm;
    int root;                 // MIDI note of the key's tonic (lead octave)
    std::vector<int> scale;   // semitone steps from the root
    std::vector<int> chords;  // scale degrees of the progression, one per bar
    int leadWave, bassWave;
    int drums;     // 0 none/soft, 1 rock, 2 driving, 3 half-time
    double swing;  // 0..0.3: delay of off-beat eighths
    uint64_t seed;
};

const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
const int kHarm[] = {0, 2, 3, 5, 7, 8, 11};
const int kDorian[] = {0, 2, 3, 5, 7, 9, 10};
const int kPhryg[] = {0, 1, 3, 5, 7, 8, 10};

std::vector<int> S(const int* s) { return std::vector<int>(s, s + 7); }

std::vector<Style> Styles() {
    return {
        {"02_stage1", 132, 72, S(kMajor), {0, 5, 3, 4, 0, 5, 1, 4}, 4, 3, 1, 0.0, 1},
        {"01_boss", 150, 69, S(kMinor), {0, 5, 6, 4, 0, 3, 6, 4}, 1, 2, 2, 0.0, 2},
        {"04_stage3", 112, 74, S(kDorian), {0, 3, 0, 6, 0, 3, 4, 6}, 3, 3, 1, 0.18, 3},
        {"05_stage4", 96, 71, S(kHarm), {0, 5, 3, 4, 0, 5, 1, 4}, 0, 3, 3, 0.0, 4},
        {"06_stage5", 140, 67, S(kMinor), {0, 6, 5, 6, 0, 6, 3, 4}, 4, 2, 2, 0.0, 5},
        {"07_boss2", 160, 64, S(kPhryg), {0, 1, 0, 6, 0, 1, 5, 4}, 1, 2, 2, 0.0, 6},
        {"00_title", 88, 76, S(kMajor), {0, 4, 5, 3, 0, 4, 3, 4}, 0, 3, 0, 0.0, 7},
        {"00_title2", 100, 72, S(kMajor), {0, 3, 4, 0, 5, 3, 1, 4}, 3, 3, 3, 0.0, 8},
        {"08_boss3", 172, 69, S(kHarm), {0, 5, 3, 4, 0, 6, 5, 4}, 1, 2, 2, 0.0, 9},
    };
}

struct Note {
    double start, length;
    double midi;
    int voice;
    double vel;
};

int Degree(const Style& st, int deg) {  // scale degree (any integer) to semitones
    int n = int(st.scale.size());
    int oct = (deg >= 0) ? deg / n : -((-deg + n - 1) / n);
    return st.scale[size_t(((deg % n) + n) % n)] + 12 * oct;
}

// An eight-bar melody phrase: chord tones on strong beats, steps between.
std::vector<Note> Phrase(const Style& st, Rng& rng, int firstBar, double barLen, int variant) {
    std::vector<Note> notes;
    static const std::vector<std::vector<double>> rhythms = {
        {1, 1, 1, 1}, {0.5, 0.5, 1, 1, 1}, {1.5, 0.5, 1, 1},    {1, 0.5, 0.5, 2}, {0.5, 0.5, 0.5, 0.5, 1, 1},
        {2, 1, 1},    {1, 1, 2},           {0.75, 0.75, 0.5, 2}};
    int deg = 2;
    double beat = barLen / 4;
    for (int b = 0; b < 8; ++b) {
        int chord = st.chords[size_t((firstBar + b) % st.chords.size())];
        const auto& rh = rhythms[size_t(rng.Int(int(rhythms.size())))];
        double pos = 0;
        for (size_t k = 0; k < rh.size(); ++k) {
            bool strong = (pos == 0 || pos == 2);
            if (strong) {
                int tones[3] = {chord, chord + 2, chord + 4};
                int best = tones[0];
                for (int t : tones)
                    for (int o = -7; o <= 7; o += 7)
                        if (std::abs(t + o - deg) < std::abs(best - deg)) best = t + o;
                deg = best;
            } else {
                deg += rng.Int(3) - 1 + (rng.Int(4) == 0 ? (rng.Int(2) ? 2 : -2) : 0);
            }
            deg = std::clamp(deg, -2, 10);
            bool rest = (!strong && rng.Int(7) == 0) || (b == 7 && k + 1 == rh.size() && variant == 1);
            double start = (firstBar + b) * barLen + pos * beat;
            if (!strong && std::fmod(pos, 1.0) != 0) start += st.swing * beat;
            if (!rest) notes.push_back({start, rh[k] * beat * 0.9, double(st.root + Degree(st, deg)), 0, 0.8});
            pos += rh[k];
        }
    }
    return notes;
}

void Render(Samples& out, const Note& n, int wave, double barLen) {
    (void)barLen;
    size_t s0 = size_t(n.start * kRate);
    size_t count = size_t((n.length + 0.08) * kRate);
    double f = NoteHz(n.midi), ph = 0;
    // A tail that runs past the loop's end is left to the seam's fade (see Compose).
    for (size_t i = 0; i < count && s0 + i < out.size(); ++i) {
        double t = double(i) / kRate;
        double vib = (n.voice == 0 && t > 0.15) ? 1 + 0.004 * std::sin(t * 2 * 3.14159 * 5.5) : 1.0;
        ph += f * vib / kRate;
        double env;
        if (n.voice == 2)
            env = Attack(t, 0.002) * std::exp(-t / 0.09);  // arpeggio plucks
        else
            env = Attack(t, 0.006) *
                  (t < n.length ? 1.0 - 0.25 * std::min(1.0, t / 0.4) : 0.75 * std::exp(-(t - n.length) / 0.02));
        out[s0 + i] += float(Osc(wave, ph) * env * n.vel);
    }
}

void Drum(Samples& out, double at, int kind, Rng& rng, double vel) {
    size_t len = out.size(), s0 = size_t(at * kRate);
    LowPass lp;
    double ph = 0;
    size_t count = size_t((kind == 0 ? 0.18 : kind == 1 ? 0.16 : 0.05) * kRate);
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        float v = 0;
        if (kind == 0) {  // kick: a falling sine
            ph += (50 + 120 * std::exp(-t / 0.03)) / kRate;
            v = float(std::sin(2 * 3.14159265 * ph) * std::exp(-t / 0.06));
        } else if (kind == 1) {  // snare: noise over a short tone
            ph += 190.0 / kRate;
            v = float((rng.Uniform() * 2 - 1) * 0.7 * std::exp(-t / 0.05) +
                      std::sin(2 * 3.14159265 * ph) * 0.4 * std::exp(-t / 0.03));
        } else {  // hat: bright noise tick
            float n = float(rng.Uniform() * 2 - 1);
            v = (n - lp.Run(n, 5000, kRate)) * float(std::exp(-t / 0.012));
        }
        if (s0 + i < len) out[s0 + i] += float(v * Attack(t, 0.002) * vel);
    }
}

Samples Compose(const Style& st) {
    double beat = 60.0 / st.bpm, barLen = 4 * beat;
    int bars = 8;
    while (bars * barLen < 32.0) bars += 8;
    Samples lead(size_t(bars * barLen * kRate), 0.0f);
    Samples bass = lead, arp = lead, drums = lead;
    Rng rng(st.seed * 1000003u + 17u);

    // Song form: A B A B' ..., every phrase eight bars.
    Rng ra(st.seed * 31 + 1), rb(st.seed * 31 + 2);
    std::vector<Note> phraseA = Phrase(st, ra, 0, barLen, 0);
    std::vector<Note> phraseB = Phrase(st, rb, 0, barLen, 1);
    for (int p = 0; p * 8 < bars; ++p) {
        const auto& src = (p % 2 == 0) ? phraseA : phraseB;
        for (Note n : src) {
            n.start += p * 8 * barLen;
            if (p >= 2 && p % 2 == 0) n.midi += 0;  // repeat A as it was: a hook
            Render(lead, n, st.leadWave, barLen);
        }
    }
    for (int b = 0; b < bars; ++b) {
        int chord = st.chords[size_t(b % st.chords.size())];
        double root = st.root - 24 + Degree(st, chord);
        // Bass: root on the beat, fifth on the off-beats in faster songs.
        for (int k = 0; k < 8; ++k) {
            if (st.bpm < 100 && k % 2) continue;
            double m = (k % 4 == 3 && st.bpm >= 120) ? root + 7 : (k == 6 ? root + 12 : root);
            Render(bass, {b * barLen + k * beat / 2, beat / 2 * 0.85, m, 1, 0.9}, st.bassWave, barLen);
        }
        // Arpeggio over the chord in sixteenths (eighths when slow).
        int steps = st.bpm < 110 ? 8 : 16;
        for (int k = 0; k < steps; ++k) {
            int tone = (k % 4 == 3) ? 2 : (k % 4);
            double m = st.root - 12 + Degree(st, chord + tone * 2);
            Render(arp, {b * barLen + k * barLen / steps, barLen / steps, m, 2, 0.35}, 4, barLen);
        }
        // Drums.
        for (int k = 0; k < 8; ++k) {
            double at = b * barLen + k * beat / 2 + ((k % 2) ? st.swing * beat : 0);
            switch (st.drums) {
            case 0:
                if (k == 0) Drum(drums, at, 0, rng, 0.5);
                if (k % 2) Drum(drums, at, 2, rng, 0.25);
                break;
            case 1:
                if (k == 0 || k == 5) Drum(drums, at, 0, rng, 1.0);
                if (k == 2 || k == 6) Drum(drums, at, 1, rng, 0.8);
                Drum(drums, at, 2, rng, 0.4);
                break;
            case 2:
                if (k % 2 == 0) Drum(drums, at, 0, rng, 1.0);
                if (k == 2 || k == 6) Drum(drums, at, 1, rng, 0.9);
                Drum(drums, at, 2, rng, 0.5);
                Drum(drums, at + beat / 4, 2, rng, 0.25);
                break;
            default:
                if (k == 0) Drum(drums, at, 0, rng, 0.9);
                if (k == 4) Drum(drums, at, 1, rng, 0.7);
                if (k % 2) Drum(drums, at, 2, rng, 0.3);
                break;
            }
        }
    }
    LowPass lp;
    Samples mix(lead.size());
    for (size_t i = 0; i < bass.size(); ++i)
        mix[i] = 0.30f * lead[i] + 0.45f * lp.Run(bass[i], 900, kRate) + 0.22f * arp[i] + 0.45f * drums[i];
    // The loop's seam is silent: the first play starts from silence, as every note enters, and
    // what still rings at the end (a tail, the bass filter's state) fades out over its last 10 ms,
    // so the turn from the end to the start neither clicks nor cuts.
    const size_t seam = size_t(0.010 * kRate);
    for (size_t i = 0; i < seam; ++i) mix[mix.size() - 1 - i] *= float(i) / float(seam);
    ScaleToDb(mix, RmsDb(mix), kTrackDb);
    return mix;
}

std::vector<uint8_t> EncodeMp3(const Samples& pcm) {
    lame_global_flags* gf = lame_init();
    if (!gf) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 64);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 7);
    lame_set_bWriteVbrTag(gf, 1);  // the info tag carries delay and padding
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_init_params failed");
    }

    std::vector<short> s16(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) s16[i] = short(std::lround(std::clamp(pcm[i], -1.0f, 1.0f) * 32767));
    std::vector<uint8_t> out;
    std::vector<unsigned char> buf(size_t(1.25 * 8192 + 7200));
    const size_t chunk = 8192;
    for (size_t pos = 0; pos < s16.size(); pos += chunk) {
        int n = int(std::min(chunk, s16.size() - pos));
        int w = lame_encode_buffer(gf, &s16[pos], nullptr, n, buf.data(), int(buf.size()));
        if (w < 0) {
            lame_close(gf);
            throw std::runtime_error("lame_encode_buffer failed");
        }
        out.insert(out.end(), buf.begin(), buf.begin() + w);
    }
    int w = lame_encode_flush(gf, buf.data(), int(buf.size()));
    if (w < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_encode_flush failed");
    }
    out.insert(out.end(), buf.begin(), buf.begin() + w);
    // The encoder left room for the tag in the first frame; fill it in now.
    std::vector<unsigned char> tag(4096);
    size_t tn = lame_get_lametag_frame(gf, tag.data(), tag.size());
    if (tn == 0 || tn > out.size()) {
        lame_close(gf);
        throw std::runtime_error("no LAME tag frame");
    }
    std::copy(tag.begin(), tag.begin() + long(tn), out.begin());
    lame_close(gf);
    return out;
}

}  // namespace

void MakeMusic(Out& out) {
    for (const Style& st : Styles()) out.Bytes(std::string("dat/sound/") + st.file + ".mp3", EncodeMp3(Compose(st)));
}

}  // namespace datagen
