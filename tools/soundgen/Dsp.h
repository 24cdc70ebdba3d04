#pragma once
// The few signal-processing pieces the clip synthesiser needs: a seeded noise source, biquad
// filters, envelopes and a WAV writer. Everything is deterministic, so a build makes the same
// files every time.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

inline int samplesFor(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double uniform();                          // 0..1
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double noise() { return 2 * uniform() - 1; }  // white, -1..1

private:
    uint64_t state_;
};

// RBJ cookbook biquad.
class Biquad {
public:
    static Biquad lowpass(double hz, double q = 0.7071);
    static Biquad highpass(double hz, double q = 0.7071);
    static Biquad bandpass(double hz, double q);  // 0 dB peak gain
    float process(float x);
    void setLowpass(double hz, double q = 0.7071);  // retune, keeping the state (sweeps)

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Runs a filter over the buffer in place.
void apply(Buffer& b, Biquad f);
// For loops: runs the filter over the buffer as if it repeated for ever (three passes, keeping
// the last), so that the end flows into the start without a click.
void applyPeriodic(Buffer& b, Biquad f);

// Adds `src` into `dst` from sample `at`, times `gain`; with `wrap`, samples past the end go to
// the start (loops).
void mixInto(Buffer& dst, const Buffer& src, int at, float gain, bool wrap);
// Peak-normalises to `peak` (0..1).
void normalise(Buffer& b, float peak);
// Linear fades over the first and last seconds given.
void fade(Buffer& b, double inSeconds, double outSeconds);
// A small room: four combs and two all-passes (Schroeder), `wet` mixed with the dry signal.
void reverb(Buffer& b, float wet, float feedback);

// 16-bit mono WAV; false if the file cannot be written.
bool writeWav(const std::string& path, const Buffer& b);

}  // namespace soundgen
