/*
 * Simulates playback by bookkeeping: each slot holds a clip, its parameters and an offset that
 * advance moves by frame time multiplied by pitch. A voice number is an index into slots_, so
 * slots are reused but never removed. Calls that take a voice go through slot(), which turns an
 * unknown or destroyed one into null, and they then do nothing or return a default state.
 */
#include "engine/audio/NullAudio.h"

#include <algorithm>
#include <cmath>

namespace gorge {

NullAudio::Slot* NullAudio::slot(Voice v) {
    return v >= 0 && v < static_cast<Voice>(slots_.size()) && slots_[v].used ? &slots_[v] : nullptr;
}
const NullAudio::Slot* NullAudio::slot(Voice v) const { return const_cast<NullAudio*>(this)->slot(v); }

AudioBackend::Voice NullAudio::createVoice() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i].used) {
            slots_[i] = Slot{};
            slots_[i].used = true;
            return static_cast<Voice>(i);
        }
    if (slots_.size() >= kMaxVoices) return kNoVoice;
    slots_.push_back(Slot{});
    slots_.back().used = true;
    return static_cast<Voice>(slots_.size() - 1);
}

void NullAudio::destroyVoice(Voice v) {
    if (auto* s = slot(v)) *s = Slot{};
}

void NullAudio::start(Voice v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) {
    auto* s = slot(v);
    if (!s || !clip) return;
    s->clip = clip;
    s->params = p;
    s->offset = 0;
    // An empty clip never counts as playing, which keeps a zero length away from the fmod in
    // advance.
    s->playing = clip->samples() > 0;
}

void NullAudio::stop(Voice v) {
    if (auto* s = slot(v)) {
        s->playing = false;
        s->offset = 0;
    }
}

void NullAudio::setParams(Voice v, const VoiceParams& p) {
    if (auto* s = slot(v)) s->params = p;
}

VoiceState NullAudio::state(Voice v) const {
    const Slot* s = slot(v);
    if (!s) return {};
    return VoiceState{s->playing, s->params.loop, s->params.pitch, s->params.gain, static_cast<float>(s->offset)};
}

void NullAudio::advance(float realSeconds) {
    realSeconds = std::clamp(realSeconds, 0.0f, kLongestMixedFrame);
    for (auto& s : slots_) {
        if (!s.used || !s.playing) continue;
        double length = s.clip->length();
        s.offset += realSeconds * s.params.pitch;
        if (s.offset < length) continue;
        if (s.params.loop) {
            // Keeps the overshoot so that loops stay in time: at 1.9 s of a 2 s clip, a step of
            // 0.05 s at pitch 3 gives 2.05, and playback goes on at 0.05.
            s.offset = std::fmod(s.offset, length);
        } else {
            s.playing = false;
            s.offset = 0;
        }
    }
}

}  // namespace gorge
