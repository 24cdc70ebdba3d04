#pragma once
// Game time. Frame time is the real frame time clamped to maximumDeltaTime and scaled by
// timeScale; inside FixedUpdate, deltaTime() is the fixed step and time() the fixed time.
// With a time scale of 0 no fixed steps run, deltaTime() is 0 and scaled waits hold.

namespace gorge::Time {

float deltaTime();
float time();
float fixedDeltaTime();
void setFixedDeltaTime(float seconds);
float fixedTime();
float maximumDeltaTime();
void setMaximumDeltaTime(float seconds);
float timeScale();
void setTimeScale(float scale);  // survives scene loads
float unscaledTime();
float unscaledDeltaTime();
int frameCount();
bool inFixedTimeStep();
// Fraction of a fixed step that scaled time has run past the last fixed step, 0..1; the renderer
// blends interpolated bodies with it.
float fixedStepFraction();

}  // namespace gorge::Time
