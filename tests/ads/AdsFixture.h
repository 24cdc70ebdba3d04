#pragma once
// The remote-settings world with the ad record at its initial values and a recording Tnk plugin.

#include <algorithm>

#include "ads/AdInfo.h"
#include "ads/AdmobMenu.h"
#include "ads/RemoteSetter.h"
#include "services/ads/RecordingTnkPlugin.h"
#include "services/remote_config/RemoteConfigFixture.h"
#include "store/PropertyDao.h"

namespace gorge::test {

// Keeps the game's plain debug lines (the log lines the design quotes) while it lives.
class DebugLines {
public:
    DebugLines() {
        id_ = Log::AddListener([this](LogLevel level, std::string_view, std::string_view m) {
            if (level == LogLevel::Debug) lines.emplace_back(m);
        });
    }
    ~DebugLines() { Log::RemoveListener(id_); }
    bool contains(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// Puts the process-wide record back to its initial values (tests share one process).
inline void resetAdRecord() {
    RemoteSetter::isTnkInit = false;
    RemoteSetter::next_fail_type = "";
    RemoteSetter::banneradtype = "tnk";
    RemoteSetter::adtype = 2;
    AdInfo::next_ad_type = "admob";
    AdmobMenu::top_banner_on = true;
    AdmobMenu::top_banner_w = 500;
    AdmobMenu::top_banner_h = 55;
}

class AdsWorld : public RemoteConfigWorld {
protected:
    AdsWorld() {
        resetAdRecord();
        Tnk::setPlugin(tnk);
    }
    ~AdsWorld() override {
        Tnk::setPlugin(nullptr);
        resetAdRecord();
    }
    PropertyDao& store() { return PropertyDao::getInstance(); }
    std::string saved(const std::string& key) {
        auto p = store().selectValue(key);
        return p ? p->value2 : "<none>";
    }
    // A scene with one RemoteSetter: its creation restores the saved values and starts a fetch.
    void startRemoteSetter() { loadSceneText(R"({"objects": [{"name": "remote", "components": [{"type": "RemoteSetter"}]}]})", "ads"); }

    std::shared_ptr<Tnk::RecordingTnkPlugin> tnk = std::make_shared<Tnk::RecordingTnkPlugin>();
    DebugLines debugLines;
};

}  // namespace gorge::test
