#pragma once
// What a rewarded ad in front of the next stage ends with when it pays out (or fails while the
// remote settings say "pass"): the stage's goal unlocks the next stage if this one was the
// highest unlocked, and the result popup moves on when that stage is unlocked and exists.

namespace gorge {

void UnlockAndEnterNextStage();

}  // namespace gorge
