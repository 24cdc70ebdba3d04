// The device operations that are the same on every host: the link check and the host switch.

#include <algorithm>
#include <cctype>

#include "platform/log.h"
#include "platform/system.h"
#include "services/system/DesktopHost.h"

namespace gorge::System {

namespace {
std::shared_ptr<SystemHost>& current() {
    static std::shared_ptr<SystemHost> h = std::make_shared<DesktopHost>();
    return h;
}

// Links come from remote data (the house-ad record), so only web and store links are opened, and
// nothing that a handler could read as more than one argument.
bool allowedLink(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}
}  // namespace

void setHost(std::shared_ptr<SystemHost> host) {
    current() = host ? std::move(host) : std::make_shared<DesktopHost>();
}

SystemHost& host() { return *current(); }

RuntimePlatform platform() { return host().platform(); }

const char* PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::DesktopHost: return "desktop";
        case RuntimePlatform::Android: return "android";
        case RuntimePlatform::IPhone: return "iphone";
        case RuntimePlatform::Other: return "other";
    }
    return "other";
}

SystemLanguage systemLanguage() { return host().language(); }

bool OpenURL(const std::string& url) {
    if (!allowedLink(url)) {
        Log::Warn("System", "refused to open '" + url + "': only http, https and market links are opened");
        return false;
    }
    return host().OpenURL(url);
}

void Quit() { host().Quit(); }

}  // namespace gorge::System
