#pragma once
// The smoothing both frame-rate overlays share: a tenth of the gap to the last frame time per frame.

namespace gorge::FrameRate {

inline float Smooth(float smoothed, float frameTime) { return smoothed + (frameTime - smoothed) * 0.1f; }

}  // namespace gorge::FrameRate
