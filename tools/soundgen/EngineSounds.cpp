// The engine clips. An engine is a train of exhaust pulses, one per firing: each pulse a short
// decaying thump at the exhaust's pitch with some combustion noise, shaped by the pipe's
// resonances, over a steady intake and mechanical roar that swells with each cycle.

#include <cmath>

#include "Sounds.h"

namespace soundgen {

namespace {
struct EngineSpec {
    double fireHz;         // firing pulses per second
    int cycles;            // a loop holds exactly this many firings
    double bodyHz;         // pitch of the exhaust thump
    double pulseDecay;     // seconds
    double pulseNoise;     // share of combustion noise in a pulse
    double roar;           // level of the continuous intake and mechanical noise
    double roarHz;         // where that noise sits
    double pipeHz[2];      // exhaust resonances
    double brightHz;       // overall top end
    double jitter;         // firing-to-firing variation of strength (0..1)
    uint64_t seed;
};

const EngineSpec kIdle{12.5, 25, 72, 0.030, 0.45, 0.10, 900, {180, 520}, 1600, 0.22, 11};
const EngineSpec kHigh{75, 75, 150, 0.0075, 0.8, 0.28, 1800, {320, 1100}, 5200, 0.08, 12};

Buffer pulse(const EngineSpec& s, Rng& rng, double strength) {
    Buffer p(samplesFor(s.pulseDecay * 7));
    double wobble = rng.range(-0.04, 0.04);  // no two pulses at quite the same pitch
    for (size_t i = 0; i < p.size(); ++i) {
        double t = double(i) / kRate;
        double env = std::exp(-t / s.pulseDecay) * (1 - std::exp(-t / 0.0007));
        double f = s.bodyHz * (1 + wobble) * (1 + 0.35 * std::exp(-t / 0.01));  // pitch falls as the pulse leaves
        double tone = std::sin(kTau * f * t) + 0.45 * std::sin(kTau * 2.02 * f * t + 0.5);
        p[i] = static_cast<float>(strength * env * (tone + s.pulseNoise * 2 * rng.noise()));
    }
    return p;
}

// Exhaust resonances in parallel with the dry pulses, then the top end and the DC taken out.
void pipe(Buffer& b, const EngineSpec& s, bool periodic) {
    auto run = [&](Buffer& x, Biquad f) { periodic ? applyPeriodic(x, f) : apply(x, f); };
    Buffer low = b, high = b;
    run(low, Biquad::bandpass(s.pipeHz[0], 1.6));
    run(high, Biquad::bandpass(s.pipeHz[1], 2.5));
    for (size_t i = 0; i < b.size(); ++i) b[i] = 0.55f * b[i] + 1.2f * low[i] + 0.6f * high[i];
    run(b, Biquad::lowpass(s.brightHz, 0.8));
    run(b, Biquad::highpass(28));
}

// Intake and mechanical noise, swelling once per firing. For a loop the swell runs on across the
// seam, from the last firing to the first one of the next pass.
Buffer roar(const EngineSpec& s, Rng& rng, int n, std::vector<double> firings, bool periodic) {
    Buffer r(n);
    for (int i = 0; i < n; ++i) r[i] = static_cast<float>(rng.noise());
    applyPeriodic(r, Biquad::bandpass(s.roarHz, 0.7));
    if (firings.empty()) firings.push_back(0);
    if (periodic) {
        double first = firings.front(), last = firings.back();
        firings.insert(firings.begin(), last - n);
        firings.push_back(first + n);
    } else {
        firings.push_back(n);
    }
    size_t k = 0;
    for (int i = 0; i < n; ++i) {
        while (k + 2 < firings.size() && firings[k + 1] <= i) ++k;
        double phase = (i - firings[k]) / std::max(1.0, firings[k + 1] - firings[k]);
        r[i] *= static_cast<float>(s.roar * (0.55 + 0.45 * std::cos(kTau * phase)));
    }
    return r;
}

Buffer engineLoop(const EngineSpec& s) {
    Rng rng(s.seed);
    const int n = static_cast<int>(std::lround(s.cycles / s.fireHz * kRate));
    const double period = double(n) / s.cycles;
    Buffer b(n, 0.0f);
    std::vector<double> firings;
    for (int k = 0; k < s.cycles; ++k) {
        double at = k * period + rng.range(-0.02, 0.02) * period;
        firings.push_back(at);
        mixInto(b, pulse(s, rng, 1 + s.jitter * rng.noise()), static_cast<int>(at), 1.0f, true);
    }
    pipe(b, s, true);
    Buffer r = roar(s, rng, n, firings, true);
    for (int i = 0; i < n; ++i) b[i] += r[i];
    normalise(b, 0.6f);
    return b;
}
}  // namespace

Buffer engineIdle() { return engineLoop(kIdle); }
Buffer engineHigh() { return engineLoop(kHigh); }

Buffer engineStart() {
    Rng rng(13);
    const double length = 1.7, crankEnd = 0.55;
    Buffer b(samplesFor(length), 0.0f);

    // Starter motor: a geared whine that sags at every compression stroke it pushes through.
    double phase = 0;
    for (int i = 0; i < samplesFor(crankEnd + 0.08); ++i) {
        double t = double(i) / kRate;
        double compression = 0.5 + 0.5 * std::cos(kTau * 6.5 * t);
        double hz = (260 + 140 * std::min(1.0, t / 0.25)) * (1 - 0.18 * compression);
        phase += kTau * hz / kRate;
        double env = std::min(1.0, t / 0.02) * (t > crankEnd ? std::exp(-(t - crankEnd) / 0.025) : 1.0);
        double whine = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase + 1);
        b[i] += static_cast<float>(0.16 * env * (whine * (0.6 + 0.4 * compression) + 0.3 * rng.noise()));
    }

    // Firings: a few weak chuffs while cranking, then the engine catches, blips and settles.
    EngineSpec s = kIdle;
    std::vector<double> firings;
    auto rpmHz = [&](double t) {
        if (t < crankEnd) return 6.5;
        double u = t - crankEnd;
        return 12.5 + 30 * (u / 0.15) * std::exp(1 - u / 0.15);  // up to ~43 Hz and back
    };
    double firePhase = 0.3;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        double t = double(i) / kRate;
        firePhase += rpmHz(t) / kRate;
        if (firePhase < 1) continue;
        firePhase -= 1;
        double strength = t < crankEnd ? 0.25 : (t < crankEnd + 0.05 ? 0.7 : 1.0);
        s.pulseDecay = 0.03 - 0.015 * std::min(1.0, (rpmHz(t) - 12.5) / 30);
        firings.push_back(i);
        mixInto(b, pulse(s, rng, strength * (1 + s.jitter * rng.noise())), i, 1.0f, false);
    }
    pipe(b, kIdle, false);
    Buffer r = roar(kIdle, rng, static_cast<int>(b.size()), firings, false);
    for (size_t i = 0; i < b.size(); ++i) b[i] += (i / double(kRate) > crankEnd ? 1.0f : 0.3f) * r[i];
    fade(b, 0.005, 0.35);
    normalise(b, 0.85f);
    return b;
}

}  // namespace soundgen
