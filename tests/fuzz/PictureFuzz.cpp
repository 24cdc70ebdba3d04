// A downloaded picture: decoded within the pixel limit, or refused with a reason.

#include "fuzz/FuzzTarget.h"
#include "services/http/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gorge;
    std::string error;
    auto picture = Http::decodePicture(fuzz::text(data, size), 1024 * 1024, error);
    if (!picture) {
        fuzz::require(!error.empty());
        return 0;
    }
    fuzz::require(picture->width > 0 && picture->height > 0 &&
                  picture->rgba.size() == size_t(picture->width) * size_t(picture->height) * 4);
    return 0;
}
