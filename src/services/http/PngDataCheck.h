#pragma once
// A PNG's compressed pixel data may expand far beyond what its size needs (a few kilobytes can
// inflate to gigabytes); the decoder would hold all of it. This checks the expansion first.

#include <string>
#include <string_view>

namespace gorge::Http {

// False, with the reason, when the image data of this PNG inflates to more bytes than a picture
// of its declared size and format can use, or its chunks are broken.
bool pngDataFitsItsSize(std::string_view png, std::string& error);

}  // namespace gorge::Http
