/*
 * Reports success for each link after recording it, opening nothing.
 */
#include "services/system/FakeSystemHost.h"

namespace gorge {

bool FakeSystemHost::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    return true;
}

}  // namespace gorge
