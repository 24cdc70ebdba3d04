#pragma once
// A host for tests: a chosen platform and language, and a record of the links opened and of the
// quit requests instead of doing either.

#include <string>
#include <vector>

#include "platform/system.h"

namespace gorge {

class FakeSystemHost : public SystemHost {
public:
    RuntimePlatform platformValue = RuntimePlatform::DesktopHost;
    SystemLanguage languageValue = SystemLanguage::English;
    std::vector<std::string> openedUrls;
    int quitCount = 0;

    RuntimePlatform platform() const override { return platformValue; }
    SystemLanguage language() const override { return languageValue; }
    bool OpenURL(const std::string& url) override;
    void Quit() override { ++quitCount; }
};

}  // namespace gorge
