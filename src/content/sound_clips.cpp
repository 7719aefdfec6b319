#include "content/sound_clips.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace sw {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

constexpr std::array<const char*, 8> kNames = {"music",     "pop",  "snip", "buzz",
                                               "explosion", "tick", "win",  "lose"};

using Wave = std::vector<double>;

Wave Silence(double seconds) {
    return Wave(static_cast<size_t>(seconds * kRate + 0.5), 0.0);
}

// Frequency in Hz of a note such as "C4" or "A3".
double NoteFrequency(std::string_view note) {
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const int step = kSteps[note[0] - 'A'];
    const int octave = note[1] - '0';
    const int fromA4 = step - 9 + (octave - 4) * 12;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

// A plucked string: a few harmonics dying away within the note.
Wave Pluck(double seconds, double frequency, double volume) {
    Wave wave = Silence(seconds);
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double decay = std::exp(-6.0 * t / seconds);
        double sum = 0.0;
        for (int h = 1; h <= 4; ++h) {
            sum += std::sin(2.0 * kPi * frequency * h * t) *
                   std::exp(-1.5 * (h - 1) * t / seconds) / h;
        }
        wave[i] = 0.6 * volume * decay * sum;
    }
    return wave;
}

Wave Notes(double each, double volume, std::initializer_list<std::string_view> notes) {
    Wave wave;
    for (std::string_view note : notes) {
        const Wave one = Pluck(each, NoteFrequency(note), volume);
        wave.insert(wave.end(), one.begin(), one.end());
    }
    return wave;
}

// A tone gliding linearly from one frequency to another: 's' sine, 'w' sawtooth.
Wave Tone(char shape, double seconds, double from, double to, double volume) {
    Wave wave = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(wave.size());
        phase += (from + (to - from) * t) / kRate;
        phase -= std::floor(phase);
        wave[i] = volume * (shape == 's' ? std::sin(2.0 * kPi * phase) : 2.0 * phase - 1.0);
    }
    return wave;
}

// A fixed noise source, so that a clip is the same every time.
class Noise {
public:
    double Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
    }

private:
    uint64_t state = 0x5eed;
};

Wave WhiteNoise(double seconds, double volume) {
    Noise noise;
    Wave wave = Silence(seconds);
    for (double& sample : wave) {
        sample = volume * noise.Next();
    }
    return wave;
}

Wave BrownNoise(double seconds) {
    Noise noise;
    Wave wave = Silence(seconds);
    double level = 0.0;
    for (double& sample : wave) {
        level = std::clamp(0.995 * level + 0.05 * noise.Next(), -1.0, 1.0);
        sample = level;
    }
    return wave;
}

// A two-pole filter at the given corner (Butterworth Q).
void Filter(Wave& wave, double corner, bool high) {
    const double w = 2.0 * kPi * corner / kRate;
    const double alpha = std::sin(w) / (2.0 * std::sqrt(0.5));
    const double c = std::cos(w);
    const double b0 = high ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
    const double b1 = high ? -(1.0 + c) : 1.0 - c;
    const double a0 = 1.0 + alpha;
    const double a1 = -2.0 * c;
    const double a2 = 1.0 - alpha;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (double& sample : wave) {
        const double y = (b0 * sample + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = sample;
        y2 = y1;
        y1 = y;
        sample = y;
    }
}

// Linear fade in over `in` seconds and out over the last `out` seconds.
void Fade(Wave& wave, double in, double out) {
    const double n = static_cast<double>(wave.size());
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double left = (n - static_cast<double>(i)) / kRate;
        double gain = 1.0;
        if (in > 0.0 && t < in) {
            gain = t / in;
        }
        if (out > 0.0 && left < out) {
            gain = std::min(gain, left / out);
        }
        wave[i] *= gain;
    }
}

// Scales the wave so that its loudest sample sits this many decibels below full scale.
void Normalise(Wave& wave, double decibels) {
    double peak = 0.0;
    for (double sample : wave) {
        peak = std::max(peak, std::abs(sample));
    }
    if (peak > 0.0) {
        const double gain = std::pow(10.0, decibels / 20.0) / peak;
        for (double& sample : wave) {
            sample *= gain;
        }
    }
}

Wave Make(std::string_view name) {
    Wave wave;
    if (name == "music") {
        // A soft, even loop: every note dies away within its beat, so the loop never clicks.
        wave = Notes(0.5, 0.22,
                     {"C4", "E4", "G4", "E4", "A3", "C4", "E4", "C4", "F3", "A3", "C4", "A3", "G3",
                      "B3", "D4", "B3"});
    } else if (name == "pop") {
        wave = Tone('s', 0.09, 500.0, 1400.0, 0.6);
        Fade(wave, 0.0, 0.07);
    } else if (name == "snip") {
        wave = WhiteNoise(0.07, 0.5);
        Filter(wave, 2500.0, true);
        Fade(wave, 0.0, 0.06);
    } else if (name == "buzz") {
        wave = Tone('w', 0.35, 110.0, 110.0, 0.45);
        Filter(wave, 1200.0, false);
        Fade(wave, 0.01, 0.08);
    } else if (name == "explosion") {
        wave = BrownNoise(1.2);
        Filter(wave, 700.0, false);
        Normalise(wave, -2.0);
        Fade(wave, 0.0, 1.1);
    } else if (name == "tick") {
        wave = Tone('s', 0.03, 1800.0, 1800.0, 0.5);
        Fade(wave, 0.0, 0.025);
    } else if (name == "win") {
        wave = Notes(0.14, 0.6, {"C5", "E5", "G5", "C6"});
    } else if (name == "lose") {
        wave = Tone('w', 0.7, 330.0, 110.0, 0.5);
        Filter(wave, 900.0, false);
        Fade(wave, 0.01, 0.3);
    }
    return wave;
}

}  // namespace

std::span<const char* const> SoundClipNames() {
    return kNames;
}

float SoundClipLength(std::string_view name) {
    static constexpr float kLengths[kNames.size()] = {8.f,  0.09f, 0.07f, 0.35f,
                                                      1.2f, 0.03f, 0.56f, 0.7f};
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) {
            return kLengths[i];
        }
    }
    return 0.f;
}

SynthClip SynthesiseSoundClip(std::string_view name) {
    SynthClip clip;
    const Wave wave = Make(name);
    if (wave.empty()) {
        return clip;
    }
    clip.sampleRate = kRate;
    clip.samples.reserve(wave.size());
    for (double sample : wave) {
        clip.samples.push_back(
            static_cast<int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0)));
    }
    return clip;
}

}  // namespace sw
