#pragma once
// The stage-select menu's ad component. For now only its remote-driven statics: the AdMob menu
// banner switch and size, which the remote settings (RemoteSetter) write.

#include "platform/engine.h"

namespace gorge {

class AdmobMenu : public Behaviour {
public:
    static inline bool top_banner_on = true;
    static inline int top_banner_w = 500;  // AdMob size units (density-independent pixels)
    static inline int top_banner_h = 55;
};

}  // namespace gorge
