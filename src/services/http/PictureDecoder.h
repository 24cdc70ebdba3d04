#pragma once
// Turns a downloaded PNG or JPEG into RGBA pixels, within the pixel limit.

#include <memory>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace gorge::Http {

// Null with the reason in `error` for anything that is not a whole PNG or JPEG within the limit.
std::shared_ptr<const Picture> decodePicture(std::string_view bytes, long long maxPixels, std::string& error);

}  // namespace gorge::Http
