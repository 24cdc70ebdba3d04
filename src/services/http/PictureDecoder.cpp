/*
 * Decodes PNG or JPEG bytes into RGBA pixels, doing the cheap checks first. The signature, the
 * announced size and, for PNG, the expansion of the compressed data must all pass before stb_image
 * allocates the pixels. Each failure returns null and leaves its reason in error.
 */
#include "services/http/PictureDecoder.h"

#include "services/http/PngDataCheck.h"

#include <stb/stb_image.h>

#include <cstring>

namespace gorge::Http {

namespace {
bool startsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }
}  // namespace

std::shared_ptr<const Picture> decodePicture(std::string_view bytes, long long maxPixels, std::string& error) {
    // stb_image reads many more formats; the game's pictures are only these two.
    bool png = startsWith(bytes, std::string_view("\x89PNG\r\n\x1a\n", 8));
    bool jpeg = startsWith(bytes, std::string_view("\xff\xd8\xff", 3));
    if (!png && !jpeg) {
        error = "the picture is not a PNG or JPEG";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Read the size first, so that a small file announcing a huge picture is never decoded.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels) || w <= 0 || h <= 0) {
        error = std::string("the picture cannot be read: ") + stbi_failure_reason();
        return nullptr;
    }
    // Widened before multiplying, because 50000 x 50000 is 2,500,000,000 and would overflow an
    // int.
    if (static_cast<long long>(w) * h > maxPixels) {
        error = "the picture has " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than allowed";
        return nullptr;
    }
    if (png && !pngDataFitsItsSize(bytes, error)) return nullptr;
    // The final 4 forces RGBA output, whatever number of channels the file has, and the copy below
    // relies on four bytes per pixel.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("the picture cannot be decoded: ") + stbi_failure_reason();
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = w;
    picture->height = h;
    picture->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace gorge::Http
