#pragma once
// Receives the Tnk plugin's events, which arrive as messages with one string argument on the
// object named handlerName, and turns them into typed callbacks that do nothing here.

#include <string>

#include "platform/engine.h"

namespace gorge::TnkPub {

class TnkEventHandler : public Behaviour {
public:
    static constexpr int CLOSE_SIMPLE = 0;  // the ad was closed
    static constexpr int CLOSE_CLICK = 1;   // closed by a click on it
    static constexpr int CLOSE_EXIT = 2;    // closed by its exit choice

    std::string handlerName;  // the name the plugin addresses; scene content

    // Takes handlerName as the object's name and keeps the object across scene loads.
    void Awake() override;

    // Message entry points.
    void onFailureBinding(const std::string& error) { onFailure(error); }
    void onLoadBinding(const std::string& placementId) { onLoad(placementId); }
    void onShowBinding(const std::string&) { onShow(); }
    void onClickBinding(const std::string&) { onClick(); }
    // Text that is not a decimal integer throws before any callback runs.
    void onCloseBinding(const std::string& type);
    void onVideoCompletedBinding(const std::string& verify) { onVideoCompleted(verify == "Y"); }

    virtual void onFailure(std::string error) {}
    virtual void onLoad(std::string placementId) {}
    virtual void onShow() {}
    virtual void onClick() {}
    virtual void onClose(int type) {}
    virtual void onVideoCompleted(bool verify) {}
};

}  // namespace gorge::TnkPub
