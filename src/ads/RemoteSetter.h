#pragma once
// Which ad network serves which slot. At start-up it restores the last saved ad settings, asks
// the remote-configuration service for fresh ones, and applies them with fallbacks when they
// arrive; when the settings call for the Tnk network it starts that network, once per process.
// The statics below (with AdInfo::next_ad_type and AdmobMenu's banner statics) are the remote
// settings record; the other ad components only read it.

#include <string>

#include "platform/engine.h"
#include "platform/remote_config.h"

namespace gorge {

class RemoteSetter : public Behaviour {
public:
    // Sent, empty, with every fetch.
    struct UserAttributes : RemoteConfig::Attributes {};
    struct AppAttributes : RemoteConfig::Attributes {};

    static inline bool isTnkInit = false;

private:
    static inline const std::string default_banner_ad = "tnk";
    static inline const std::string default_next_ad = "admob";
    // Declared, but the applied settings switch the menu banner on without it.
    static inline const bool default_topbanneron = true;
    static inline const int default_adtype = 1;
    static inline const std::string default_next_fail_type = "pass";
    static inline const int default_top_banner_w = 450;
    static inline const int default_top_banner_h = 50;

public:
    static inline std::string next_fail_type = "";
    static inline std::string banneradtype = "tnk";  // default_banner_ad
    static inline int adtype = 2;

    void Awake() override;
    void OnDestroy() override;

    // The fetch-completed handler, registered while the component lives.
    static void ApplyRemoteSettings(const RemoteConfig::ConfigResponse& response);
    // The Tnk start-up step; also run by the stage-select menu each time it starts.
    static void StartTnk();

private:
    int fetchHandler_ = 0;
};

}  // namespace gorge
