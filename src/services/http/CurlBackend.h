#pragma once
// libcurl's multi interface, advanced once per frame from the main thread. curl resolves names
// on its own resolver thread; everything else happens inside pump(), which never waits.

#include <memory>
#include <string>

#include "services/http/HttpBackend.h"

namespace gorge::Http {

// Null when libcurl cannot be set up.
std::unique_ptr<HttpBackend> makeCurlBackend();

}  // namespace gorge::Http
