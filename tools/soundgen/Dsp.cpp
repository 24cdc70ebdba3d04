/*
 * Shapes mono float sample buffers in memory and writes them out as 16-bit PCM. Filters get their
 * coefficients from rbj, divided by a0, and process carries the last two inputs and outputs along,
 * so samples must pass through in time order. The buffer functions work in place and keep the
 * length, so a reverb tail is cut at the end of the buffer.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {

// One xorshift step. The top 53 bits, as many as a double holds exactly, are scaled by 2^-53, so
// the result can be 0 but never 1.
double Rng::uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
}

namespace {
struct Coefficients {
    double b0, b1, b2, a0, a1, a2;
};
Coefficients rbj(int kind, double hz, double q) {
    double w = kTau * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    switch (kind) {
        case 0: return {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        case 1: return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
        default: return {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
    }
}
}  // namespace

Biquad Biquad::lowpass(double hz, double q) {
    Biquad f;
    f.setLowpass(hz, q);
    return f;
}
Biquad Biquad::highpass(double hz, double q) {
    Biquad f;
    auto c = rbj(1, hz, q);
    f.b0_ = c.b0 / c.a0, f.b1_ = c.b1 / c.a0, f.b2_ = c.b2 / c.a0, f.a1_ = c.a1 / c.a0, f.a2_ = c.a2 / c.a0;
    return f;
}
Biquad Biquad::bandpass(double hz, double q) {
    Biquad f;
    auto c = rbj(2, hz, q);
    f.b0_ = c.b0 / c.a0, f.b1_ = c.b1 / c.a0, f.b2_ = c.b2 / c.a0, f.a1_ = c.a1 / c.a0, f.a2_ = c.a2 / c.a0;
    return f;
}
void Biquad::setLowpass(double hz, double q) {
    // Capped at 19845 Hz (0.45 * 44100): above half the sample rate the sine in rbj turns negative
    // and the filter grows without limit. highpass and bandpass have no cap, so their callers must
    // stay below 22050 Hz.
    auto c = rbj(0, std::min(hz, kRate * 0.45), q);
    b0_ = c.b0 / c.a0, b1_ = c.b1 / c.a0, b2_ = c.b2 / c.a0, a1_ = c.a1 / c.a0, a2_ = c.a2 / c.a0;
}

float Biquad::process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return static_cast<float>(y);
}

void apply(Buffer& b, Biquad f) {
    for (float& s : b) s = f.process(s);
}

void applyPeriodic(Buffer& b, Biquad f) {
    // b stays unchanged until the end, since each pass must read the same loop while f keeps its
    // state between passes.
    Buffer out(b.size());
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < b.size(); ++i) out[i] = f.process(b[i]);
    b = std::move(out);
}

void mixInto(Buffer& dst, const Buffer& src, int at, float gain, bool wrap) {
    const int n = static_cast<int>(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        int j = at + static_cast<int>(i);
        // % keeps the sign in C++, hence the added n: position -3 with n = 10 lands on 7. dst must
        // not be empty here.
        if (wrap) j = ((j % n) + n) % n;
        else if (j < 0 || j >= n) continue;
        dst[j] += src[i] * gain;
    }
}

void normalise(Buffer& b, float peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m > 0)
        for (float& s : b) s *= peak / m;
}

void fade(Buffer& b, double inSeconds, double outSeconds) {
    int in = samplesFor(inSeconds), out = samplesFor(outSeconds), n = static_cast<int>(b.size());
    // The first sample is multiplied by 0. A fade of 0 seconds skips the loop, so nothing is
    // divided by zero.
    for (int i = 0; i < in && i < n; ++i) b[i] *= float(i) / in;
    for (int i = 0; i < out && i < n; ++i) b[n - 1 - i] *= float(i) / out;
}

void reverb(Buffer& b, float wet, float feedback) {
    const double combMs[] = {29.7, 37.1, 41.1, 43.7};
    Buffer sum(b.size(), 0.0f);
    for (double ms : combMs) {
        std::vector<float> line(static_cast<size_t>(ms * kRate / 1000), 0.0f);
        size_t p = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            // Read before it is overwritten, so the delay is the whole line: 29.7 ms is 1309
            // samples. Each trip round is scaled by feedback, which must stay below 1 or the
            // echoes never die away.
            float y = line[p];
            line[p] = b[i] + y * feedback;
            p = (p + 1) % line.size();
            sum[i] += y * 0.25f;
        }
    }
    for (double ms : {5.0, 1.7}) {
        std::vector<float> line(static_cast<size_t>(ms * kRate / 1000), 0.0f);
        size_t p = 0;
        for (float& s : sum) {
            float delayed = line[p];
            float y = -0.7f * s + delayed;
            line[p] = s + 0.7f * y;
            p = (p + 1) % line.size();
            s = y;
        }
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] = b[i] * (1 - wet) + sum[i] * wet;
}

bool writeWav(const std::string& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary);
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xFF));
    };
    uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
    out << "RIFF";
    // The 36 counts what follows this field before the samples: 4 bytes of "WAVE", 24 of format
    // chunk and 8 of data header.
    put(36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(kRate * 2, 4), put(2, 2), put(16, 2);
    out << "data";
    put(dataBytes, 4);
    // Clamped before the conversion, so 1.2 becomes 32767 instead of wrapping round to a negative
    // sample.
    for (float s : b) put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))), 2);
    return static_cast<bool>(out);
}

}  // namespace soundgen
