#include "content/sound_clips.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

struct ClipInfo {
    const char* name;
    float seconds;  // a whole number of samples at kRate
};

constexpr std::array<ClipInfo, 9> kClips{{
    {"backgroundMusic", 8.f},
    {"win", 1.f},
    {"winMusic", 3.f},
    {"loseMusic", 3.2f},
    {"pop", 0.16f},
    {"explode", 1.6f},
    {"cut", 0.2f},
    {"cutFail", 0.4f},
    {"timer", 5.f},
}};

constexpr std::array<const char*, kClips.size()> kNames = [] {
    std::array<const char*, kClips.size()> names{};
    for (size_t i = 0; i < kClips.size(); ++i) {
        names[i] = kClips[i].name;
    }
    return names;
}();

double NoteFrequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A mix buffer. Notes that run past the end wrap round to the start when the clip loops, so
// the loop point is as smooth as any other moment of the music.
class Mix {
public:
    Mix(float seconds, bool wraps)
        : buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0), wraps(wraps) {}

    void Add(size_t index, double value) {
        if (index < buffer.size()) {
            buffer[index] += value;
        } else if (wraps) {
            buffer[index % buffer.size()] += value;
        }
    }

    size_t size() const { return buffer.size(); }

    // Scales the loudest sample to `peak` of full scale.
    SynthClip Finish(double peak) const {
        double loudest = 1e-9;
        for (double v : buffer) {
            loudest = std::max(loudest, std::abs(v));
        }
        // An effect fades out over its last hundredth of a second, so it never ends in a click.
        const size_t fade = wraps ? 0 : std::min(buffer.size(), static_cast<size_t>(kRate / 100));
        SynthClip clip;
        clip.sampleRate = kRate;
        clip.samples.reserve(buffer.size());
        for (size_t i = 0; i < buffer.size(); ++i) {
            const size_t left = buffer.size() - i;
            const double tail = left < fade ? static_cast<double>(left) / fade : 1.0;
            clip.samples.push_back(
                static_cast<int16_t>(std::lround(buffer[i] * tail / loudest * peak * 32767.0)));
        }
        return clip;
    }

private:
    std::vector<double> buffer;
    bool wraps;
};

// The timbre of a voice: strengths of the first harmonics, and how fast the note dies away.
struct Voice {
    std::array<double, 4> harmonics;
    double decaySeconds;
    double attackSeconds;
    double vibrato = 0.0;  // depth as a share of the frequency, at 5.5 Hz
};

constexpr Voice kPluck{{1.0, 0.45, 0.2, 0.08}, 0.22, 0.004};
constexpr Voice kBass{{1.0, 0.35, 0.1, 0.0}, 0.45, 0.008};
constexpr Voice kBell{{1.0, 0.0, 0.3, 0.0}, 0.5, 0.002};
constexpr Voice kHorn{{1.0, 0.6, 0.35, 0.15}, 0.9, 0.03, 0.006};

// One note from `start` seconds, `length` seconds long before a short release.
void AddNote(Mix& mix, const Voice& voice, double start, double length, double frequency,
             double gain) {
    constexpr double kRelease = 0.04;
    const size_t first = static_cast<size_t>(std::lround(start * kRate));
    const size_t count = static_cast<size_t>((length + kRelease) * kRate);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double wobble = 1.0 + voice.vibrato * std::sin(kTau * 5.5 * t);
        phase += kTau * frequency * wobble / kRate;
        double value = 0.0;
        for (size_t h = 0; h < voice.harmonics.size(); ++h) {
            value += voice.harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
        }
        double envelope =
            std::min(1.0, t / voice.attackSeconds) * std::exp(-t / voice.decaySeconds);
        if (t > length) {
            envelope *= std::max(0.0, 1.0 - (t - length) / kRelease);
        }
        mix.Add(first + i, gain * envelope * value);
    }
}

// A small, fixed noise source: the same hiss every time.
class Noise {
public:
    double Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

private:
    uint64_t state = 0x5eed;
};

// Two bars each of C, A minor, F and G at 120 beats a minute, eighth-note melody over a bass
// on the beat and a soft off-beat shaker: 8 s that loop without a seam.
SynthClip BackgroundMusic() {
    Mix mix(8.f, true);
    constexpr double kEighth = 0.25;
    constexpr int kRest = 0;
    constexpr std::array<int, 32> kMelody{
        72, 76, 79, 76, 74, 76, 72, kRest,  //
        72, 76, 81, 79, 76, 74, 72, kRest,  //
        69, 72, 77, 76, 74, 72, 74, kRest,  //
        71, 74, 79, 77, 76, 74, 71, 74,     //
    };
    for (size_t i = 0; i < kMelody.size(); ++i) {
        if (kMelody[i] != kRest) {
            AddNote(mix, kPluck, static_cast<double>(i) * kEighth, kEighth * 0.9,
                    NoteFrequency(kMelody[i]), 0.5);
        }
    }
    constexpr std::array<int, 16> kBassLine{48, 48, 43, 48, 45, 45, 40, 45,
                                            41, 41, 48, 41, 43, 43, 50, 43};
    for (size_t i = 0; i < kBassLine.size(); ++i) {
        AddNote(mix, kBass, static_cast<double>(i) * 2.0 * kEighth, 2.0 * kEighth * 0.85,
                NoteFrequency(kBassLine[i]), 0.6);
    }
    Noise noise;
    for (int beat = 0; beat < 16; ++beat) {
        const size_t first = static_cast<size_t>((beat + 0.5) * 2.0 * kEighth * kRate);
        double low = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(0.05 * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double white = noise.Next();
            low += 0.5 * (white - low);
            mix.Add(first + i, 0.05 * (white - low) * std::exp(-t / 0.012));
        }
    }
    return mix.Finish(0.8);
}

// A bright rising arpeggio.
SynthClip Win() {
    Mix mix(1.f, false);
    constexpr int kNotes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        AddNote(mix, kBell, 0.09 * i, i == 3 ? 0.7 : 0.2, NoteFrequency(kNotes[i]), 1.0);
    }
    return mix.Finish(0.85);
}

struct Note {
    double start;
    double length;
    int midi;
    double gain;
};

SynthClip Notes(float seconds, const Voice& voice, std::span<const Note> notes, double peak) {
    Mix mix(seconds, false);
    for (const Note& n : notes) {
        AddNote(mix, voice, n.start, n.length, NoteFrequency(n.midi), n.gain);
    }
    return mix.Finish(peak);
}

// A short fanfare that lands on a C major chord.
SynthClip WinMusic() {
    constexpr Note kNotes[] = {
        {0.00, 0.14, 67, 0.6}, {0.15, 0.14, 72, 0.6}, {0.30, 0.14, 76, 0.6}, {0.45, 0.14, 79, 0.6},
        {0.60, 0.70, 84, 0.8}, {0.60, 0.70, 76, 0.4}, {0.60, 0.70, 72, 0.4}, {0.60, 0.70, 48, 0.6},
        {1.40, 0.18, 81, 0.6}, {1.40, 0.40, 65, 0.4}, {1.60, 0.18, 79, 0.6}, {1.80, 0.18, 77, 0.6},
        {2.00, 0.90, 84, 0.8}, {2.00, 0.90, 79, 0.4}, {2.00, 0.90, 76, 0.4}, {2.00, 0.90, 72, 0.4},
        {2.00, 0.90, 48, 0.6},
    };
    return Notes(3.f, kPluck, kNotes, 0.8);
}

// Four falling horn notes, the last one long and wavering.
SynthClip LoseMusic() {
    constexpr Note kNotes[] = {
        {0.00, 0.45, 67, 0.8}, {0.55, 0.45, 66, 0.8}, {1.10, 0.45, 65, 0.8},
        {1.65, 1.30, 64, 0.9}, {1.65, 1.30, 40, 0.5},
    };
    Voice wavering = kHorn;
    wavering.decaySeconds = 1.4;
    return Notes(3.2f, wavering, kNotes, 0.8);
}

// A bubble: a sine that sweeps up fast and dies away.
SynthClip Pop() {
    Mix mix(0.16f, false);
    double phase = 0.0;
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double frequency = 500.0 + 1100.0 * (1.0 - std::exp(-t / 0.03));
        phase += kTau * frequency / kRate;
        mix.Add(i, std::min(1.0, t / 0.003) * std::exp(-t / 0.04) * std::sin(phase));
    }
    return mix.Finish(0.8);
}

// Rumbling noise that darkens as it fades, over a falling thump.
SynthClip Explode() {
    Mix mix(1.6f, false);
    Noise noise;
    double low = 0.0;
    double lower = 0.0;
    double phase = 0.0;
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cutoff = 0.25 * std::exp(-t / 0.5) + 0.02;
        low += cutoff * (noise.Next() - low);
        lower += cutoff * (low - lower);
        phase += kTau * (30.0 + 60.0 * std::exp(-t / 0.15)) / kRate;
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / 0.45);
        mix.Add(i, envelope * (3.0 * lower + 0.6 * std::sin(phase)));
    }
    return mix.Finish(0.9);
}

// Two blades meeting: a bright click and a short hiss.
SynthClip Cut() {
    Mix mix(0.2f, false);
    Noise noise;
    double low = 0.0;
    for (size_t i = 0; i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double white = noise.Next();
        low += 0.3 * (white - low);
        const double hiss = (white - low) * std::exp(-t / 0.025);
        const double click = std::sin(kTau * 3200.0 * t) * std::exp(-t / 0.008);
        const double ring = 0.3 * std::sin(kTau * 2100.0 * t) * std::exp(-t / 0.05);
        mix.Add(i, 0.7 * hiss + click + ring);
    }
    return mix.Finish(0.8);
}

// A low double buzz: a wrong move.
SynthClip CutFail() {
    Mix mix(0.4f, false);
    constexpr Voice kBuzz{{1.0, 0.0, 0.33, 0.0}, 0.5, 0.005};
    AddNote(mix, kBuzz, 0.0, 0.15, 220.0, 1.0);
    AddNote(mix, kBuzz, 0.0, 0.15, 221.5, 0.6);
    AddNote(mix, kBuzz, 0.19, 0.17, 165.0, 1.0);
    AddNote(mix, kBuzz, 0.19, 0.17, 166.2, 0.6);
    return mix.Finish(0.7);
}

// A clock ticking twice a second, tick and tock.
SynthClip Timer() {
    Mix mix(5.f, false);
    for (int tick = 0; tick < 10; ++tick) {
        const size_t first = static_cast<size_t>(tick * 0.5 * kRate);
        const double frequency = tick % 2 == 0 ? 1800.0 : 1350.0;
        for (size_t i = 0; i < static_cast<size_t>(0.04 * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            mix.Add(first + i, std::sin(kTau * frequency * t) * std::exp(-t / 0.008));
        }
    }
    return mix.Finish(0.6);
}

}  // namespace

std::span<const char* const> SoundClipNames() {
    return kNames;
}

float SoundClipLength(std::string_view name) {
    for (const ClipInfo& clip : kClips) {
        if (name == clip.name) {
            return clip.seconds;
        }
    }
    return 0.f;
}

SynthClip SynthesiseSoundClip(std::string_view name) {
    using Maker = SynthClip (*)();
    struct Entry {
        std::string_view name;
        Maker make;
    };
    constexpr Entry kMakers[] = {
        {"backgroundMusic", &BackgroundMusic},
        {"win", &Win},
        {"winMusic", &WinMusic},
        {"loseMusic", &LoseMusic},
        {"pop", &Pop},
        {"explode", &Explode},
        {"cut", &Cut},
        {"cutFail", &CutFail},
        {"timer", &Timer},
    };
    for (const Entry& entry : kMakers) {
        if (entry.name == name) {
            return entry.make();
        }
    }
    return {kRate, {}};
}

}  // namespace sw
