#pragma once
// The Tnk exit interstitial of the menu, as the game sees it: prepared by the Tnk start-up step,
// shown by the menu's exit action, and prepared afresh after each close that does not quit and
// at the next exit action after a failed load. While none is ready the menu shows its own exit
// popup instead, so that the player can always leave.

namespace gorge {

class TnkExitInterstitial {
public:
    // Asks the plugin for an interstitial for AdInfo::tnk_pubid, its events to "tnkHandlerInst".
    static void Prepare();
    // Shows it when one has loaded and returns true; otherwise prepares one if none is on its
    // way and returns false.
    static bool TryShow();

    // The handler's events.
    static void OnLoaded();
    static void OnFailed();
    static void OnClosed();

    static bool ready() { return ready_; }
    // Back to a fresh process (tests).
    static void Reset();

private:
    static inline bool ready_ = false;
    static inline bool loading_ = false;
};

}  // namespace gorge
