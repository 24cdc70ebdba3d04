#pragma once
// The real host on a Linux desktop: language from the locale variables, links through xdg-open,
// quitting through the running engine.

#include <string_view>

#include "platform/system.h"

namespace gorge {

class DesktopHost : public SystemHost {
public:
    RuntimePlatform platform() const override;
    SystemLanguage language() const override;
    bool OpenURL(const std::string& url) override;
    void Quit() override;

    // "ko_KR.UTF-8" -> Korean; the language part of a POSIX locale name.
    static SystemLanguage languageOfLocale(std::string_view locale);
};

}  // namespace gorge
