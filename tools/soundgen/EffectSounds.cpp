// The one-off effects: gear change, tyre skid, water splash and the firework.

#include <algorithm>
#include <cmath>

#include "Sounds.h"

namespace soundgen {

namespace {
// A decaying sine, `hz` gliding to `endHz`.
Buffer knock(double hz, double endHz, double decay, double seconds) {
    Buffer b(samplesFor(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        phase += kTau * (endHz + (hz - endHz) * std::exp(-t / decay)) / kRate;
        b[i] = static_cast<float>(std::sin(phase) * std::exp(-t / decay) * std::min(1.0, t / 0.0015));
    }
    return b;
}

// A burst of filtered noise with an exponential decay.
Buffer burst(Rng& rng, double seconds, double decay, Biquad filter) {
    Buffer b(samplesFor(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        b[i] = static_cast<float>(rng.noise() * std::exp(-t / decay) * std::min(1.0, t / 0.0005));
    }
    apply(b, filter);
    return b;
}

// A smoothed random walk in -1..1, for slow wavering.
Buffer drift(Rng& rng, int n, double hz) {
    Buffer d(n);
    for (auto& s : d) s = static_cast<float>(rng.noise());
    apply(d, Biquad::lowpass(hz));
    apply(d, Biquad::lowpass(hz));
    normalise(d, 1.0f);
    return d;
}
}  // namespace

Buffer gearChange() {
    Rng rng(21);
    Buffer b(samplesFor(0.35), 0.0f);
    mixInto(b, knock(110, 80, 0.045, 0.3), 0, 0.9f, false);          // the dogs engaging
    mixInto(b, knock(210, 190, 0.02, 0.15), 0, 0.4f, false);
    mixInto(b, knock(640, 600, 0.012, 0.08), samplesFor(0.002), 0.25f, false);
    mixInto(b, burst(rng, 0.05, 0.006, Biquad::bandpass(3200, 3)), 0, 2.5f, false);  // metal on metal
    mixInto(b, burst(rng, 0.05, 0.004, Biquad::bandpass(4300, 4)), samplesFor(0.028), 1.2f, false);
    fade(b, 0, 0.05);
    normalise(b, 0.85f);
    return b;
}

Buffer tyreSkid() {
    Rng rng(31);
    const int n = samplesFor(2.0);
    Buffer b(n, 0.0f);
    Buffer pitchDrift = drift(rng, n, 3), grip = drift(rng, n, 25);
    Buffer scrub(n), rumble(n);
    for (int i = 0; i < n; ++i) scrub[i] = static_cast<float>(rng.noise()), rumble[i] = static_cast<float>(rng.noise());
    apply(scrub, Biquad::bandpass(2600, 0.8));
    apply(rumble, Biquad::lowpass(220));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        // Stick-slip: the rubber grabs and lets go, so the squeal wavers in pitch and strength.
        double hz = 1050 + 90 * pitchDrift[i] + 28 * std::sin(kTau * 7.3 * t);
        phase += kTau * hz / kRate;
        double squeal = std::sin(phase) + 0.35 * std::sin(2 * phase + 0.4) + 0.12 * std::sin(3 * phase);
        double strength = 0.65 + 0.35 * grip[i];
        b[i] = static_cast<float>(0.55 * squeal * strength + 0.6 * scrub[i] * (1.2 - 0.4 * strength) + 0.8 * rumble[i]);
    }
    fade(b, 0.03, 0.3);
    normalise(b, 0.8f);
    return b;
}

Buffer waterSplash() {
    Rng rng(41);
    const int n = samplesFor(1.6);
    Buffer b(n, 0.0f);
    // The impact: a thump and a wide burst of spray that darkens as it falls back.
    mixInto(b, knock(75, 45, 0.07, 0.4), 0, 0.8f, false);
    Biquad sweep = Biquad::lowpass(7000);
    for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        if (i % 64 == 0) sweep.setLowpass(500 + 6500 * std::exp(-t / 0.18), 0.9);
        double env = std::min(1.0, t / 0.006) * (0.75 * std::exp(-t / 0.16) + 0.25 * std::exp(-t / 0.55));
        b[i] += sweep.process(static_cast<float>(rng.noise() * env));
    }
    Buffer body = burst(rng, 0.8, 0.2, Biquad::bandpass(650, 0.9));
    mixInto(b, body, samplesFor(0.02), 0.9f, false);
    // Bubbles: small rising chirps, fewer and smaller as the water settles.
    for (int k = 0; k < 70; ++k) {
        double at = 0.04 + 1.3 * std::pow(rng.uniform(), 1.8);
        double hz = rng.range(450, 1400) * (1 + at);
        double len = rng.range(0.012, 0.05);
        Buffer bubble(samplesFor(len * 3));
        double phase = 0;
        for (size_t i = 0; i < bubble.size(); ++i) {
            double t = double(i) / kRate;
            phase += kTau * hz * (1 + 0.15 * t / len) / kRate;  // bubbles rise a little as they shrink
            bubble[i] = static_cast<float>(std::sin(phase) * std::exp(-t / len) * std::min(1.0, t / 0.002));
        }
        mixInto(b, bubble, samplesFor(at), static_cast<float>(rng.range(0.05, 0.22) * (1.2 - at / 1.4)), false);
    }
    // Drops landing back.
    for (int k = 0; k < 40; ++k) {
        double at = rng.range(0.15, 1.1);
        mixInto(b, burst(rng, 0.02, 0.003, Biquad::bandpass(rng.range(2500, 5000), 2)), samplesFor(at),
                static_cast<float>(rng.range(0.1, 0.35) * (1.2 - at)), false);
    }
    fade(b, 0, 0.25);
    normalise(b, 0.85f);
    return b;
}

Buffer fireCracker() {
    Rng rng(51);
    const int n = samplesFor(2.8);
    Buffer b(n, 0.0f);
    // The goal plays this once per firework step, about a second apart, so the first bang comes
    // almost at once: a short fizz of the fuse, then three bursts, each with its shower of crackle.
    Biquad fizz = Biquad::bandpass(4200, 1.2);
    for (int i = 0; i < samplesFor(0.07); ++i) {
        double t = double(i) / kRate;
        b[i] = static_cast<float>(0.3 * std::min(1.0, t / 0.01) * fizz.process(static_cast<float>(rng.noise())));
    }
    struct Shell {
        double at, level, boomHz, crackle;
    };
    const Shell shells[] = {{0.07, 1.0, 85, 1.0}, {0.48, 0.7, 110, 0.8}, {0.86, 0.55, 70, 1.2}};
    Buffer bursts(n, 0.0f);
    for (const Shell& shell : shells) {
        int at = samplesFor(shell.at);
        Buffer bang(n - at, 0.0f);
        mixInto(bang, burst(rng, 0.35, 0.045, Biquad::lowpass(9000)), 0, 2.2f, false);  // the crack
        mixInto(bang, knock(shell.boomHz, shell.boomHz * 0.42, 0.2, 1.0), 0, 1.5f, false);  // the boom
        // Crackle: small sharp pops scattered after the bang, thinning out as the stars burn down.
        int pops = static_cast<int>(70 * shell.crackle);
        for (int k = 0; k < pops; ++k) {
            double when = 0.1 + 1.3 * std::pow(rng.uniform(), 1.4);
            float level = static_cast<float>(rng.range(0.15, 0.55) * std::exp(-when / 1.1) * (rng.uniform() < 0.1 ? 2.0 : 1.0));
            mixInto(bang, burst(rng, 0.025, rng.range(0.0012, 0.0035), Biquad::highpass(1800)), samplesFor(when), level, false);
        }
        mixInto(bursts, bang, at, static_cast<float>(shell.level), false);
    }
    reverb(bursts, 0.35f, 0.72f);  // the echo off the gorge walls
    mixInto(b, bursts, 0, 1.0f, false);
    fade(b, 0.005, 0.4);
    normalise(b, 0.9f);
    return b;
}

}  // namespace soundgen
