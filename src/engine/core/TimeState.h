#pragma once
// Process-wide clock state behind platform/time.h; the engine's main loop advances it.

namespace gorge {

struct TimeState {
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    int frameCount = 0;
    bool inFixedStep = false;

    static TimeState& get();
    // Back to a fresh clock (a new engine); the time scale too.
    void reset();
};

}  // namespace gorge
