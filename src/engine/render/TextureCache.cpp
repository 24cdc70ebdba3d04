/*
 * Turns texture names into GL textures and keeps each in one of two maps. Meshes come through
 * get(), which uploads at full size and stores the result in textures_. UI quads come through
 * GetPicture(), which passes built-in and run-time names on to get() and keeps picture files in
 * pictures_, reduced to about their shown size. So a file used by both a mesh and the UI has two
 * GL textures. beginFrame() has to run before a frame's GetPicture() calls, since the time spent
 * and the pending names accumulate until it resets them.
 */
#include "engine/render/TextureCache.h"

#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/Dxt1.h"
#include "engine/render/MipChain.h"
#include "engine/ui/Font.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/texture.h"

namespace gorge::render {

namespace {
// What a compressed UI picture may differ by, in levels a channel on average: the backdrop's
// gradient (about 1) and the stage tiles (1.3 to 3.5) stay within it, a few texels of distinct
// colours do not.
constexpr double kDxt1Allowed = 4.0;

// Only these names are subject to the load budget and to halving; the rest are made in memory by
// get().
bool isFile(const std::string& path) { return !path.empty() && path[0] != '@' && !Texture2D::IsRuntimeName(path); }

// A picture file in RGBA8, bottom row first, so that mesh uv (0, 0) is its lower left corner.
std::optional<MipLevel> readPicture(const std::string& path) {
    auto file = Resources::Find(path);
    if (!file) return std::nullopt;
    int w = 0, h = 0, n = 0;
    // The flip flag is global to stb_image, so it is put back right after the load; otherwise
    // other users of the library would get upside-down pictures.
    stbi_set_flip_vertically_on_load(1);
    // The last argument forces four channels whatever the file holds, which is why the copy below
    // takes w * h * 4 bytes.
    unsigned char* data = stbi_load(file->c_str(), &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!data) return std::nullopt;
    MipLevel picture{w, h, std::vector<unsigned char>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    return picture;
}
}  // namespace

// Needs the GL context of these textures to be current still.
TextureCache::~TextureCache() {
    for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
    for (auto& [name, picture] : pictures_) glDeleteTextures(1, &picture.id);
}

// Leaves the new texture bound, which setFilters() relies on. With `singleChannel`, `rgba` holds
// one byte a texel and `mipmaps` must be false, because the halving below reads four.
GLuint TextureCache::upload(int w, int h, const unsigned char* rgba, bool mipmaps, bool nearest, bool singleChannel) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed; with GL's default alignment of 4, a one-channel row whose width is
    // not a multiple of 4 would be read askew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, singleChannel ? GL_R8 : GL_RGBA8, w, h, 0, singleChannel ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) {
        // Down to 1x1, so that the texture is complete; only pictures (RGBA) have mipmaps.
        MipLevel level{w, h, {}};
        // Each level is made from the one before, the first from the caller's pixels. A 64 x 64
        // picture gets levels 1 to 6: 32, 16, 8, 4, 2 and 1 texels wide.
        for (GLint i = 1; level.width > 1 || level.height > 1; ++i) {
            level = HalveRgba(level.width, level.height, i == 1 ? rgba : level.rgba.data());
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.rgba.data());
        }
    }
    setFilters(mipmaps, nearest);
    return id;
}

// Acts on the bound texture. A texture without mipmaps must not get a mipmap filter, or GL treats
// it as incomplete.
void TextureCache::setFilters(bool mipmaps, bool nearest) {
    GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

bool TextureCache::compressOpaque() {
    // Asked at the first picture, not at construction, since the query needs a current GL context;
    // the answer is then kept.
    if (compress_ < 0) compress_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc") ? 1 : 0;
    return compress_ == 1;
}

// Makes a new texture at each call; callers store it under the path that failed, so the error is
// logged and counted once for that entry.
GLuint TextureCache::placeholder(const std::string& path) {
    if (path != "@placeholder") {
        Log::Error("Render", "missing texture '" + path + "'; showing a placeholder");
        ++missing_;
    }
    const int n = 8;
    std::vector<unsigned char> px(n * n * 4);
    for (int i = 0; i < n * n; ++i) {
        // Column plus row, even or odd: texel 0 is magenta, texel 1 and texel 8 (the start of the
        // next row) are dark.
        bool on = ((i % n) + (i / n)) % 2 == 0;
        unsigned char* p = &px[i * 4];
        p[0] = on ? 255 : 30;
        p[1] = on ? 0 : 30;
        p[2] = on ? 255 : 30;
        p[3] = 255;
    }
    return upload(n, n, px.data(), false, true);
}

GLuint TextureCache::get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    GLuint id = 0;
    if (path.empty()) {
        // Filtered like the UI's pictures, so that plain quads and pictures share the driver's
        // compiled sampling code; one texel filters to itself.
        const unsigned char white[4] = {255, 255, 255, 255};
        id = upload(1, 1, white, false, false);
    } else if (path == "@spot") {
        const int n = 64;
        std::vector<unsigned char> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Texel centres mapped to -1..1, so the spot is symmetric about the middle of the
                // picture.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // Corners lie farther than 1 from the centre; without the clamp, pow would get a
                // negative base and return NaN. The four middle texels get a = 0.978 and alpha
                // 251.
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                unsigned char* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<unsigned char>(255 * std::pow(a, 0.7f));
            }
        id = upload(n, n, px.data(), true, false);
    } else if (Texture2D::IsRuntimeName(path)) {
        auto tex = Texture2D::Find(path);
        // Returned without an entry under `path`, so the name is looked up again next time and
        // runtimeCount_ counts only real uploads.
        if (!tex) return get("@placeholder");  // gone before it was first drawn
        // Bottom row first, like the files.
        const int w = tex->width(), h = tex->height();
        std::vector<unsigned char> flipped(tex->rgba().size());
        for (int y = 0; y < h; ++y)
            std::copy_n(&tex->rgba()[static_cast<size_t>(h - 1 - y) * w * 4], w * 4, &flipped[static_cast<size_t>(y) * w * 4]);
        id = upload(w, h, flipped.data(), true, false);
        ++runtimeCount_;
    } else if (path == "@font") {
        ui::Font& font = ui::Font::instance();
        // Coverage only, which the UI shader reads from the red channel: a quarter of the memory.
        std::vector<uint8_t> atlas = font.TakeAtlas();
        id = upload(font.atlasWidth(), font.atlasHeight(), atlas.data(), false, false, true);
    } else if (auto picture = path == "@placeholder" ? std::nullopt : readPicture(path)) {
        id = upload(picture->width, picture->height, picture->rgba.data(), true, false);
    } else {
        id = placeholder(path);
    }
    textures_[path] = id;
    return id;
}

// A failed load comes back with zero halvings, so GetPicture() keeps the placeholder and does not
// try the file again.
TextureCache::Picture TextureCache::loadPicture(const std::string& path, float shownWidth, float shownHeight) {
    std::optional<MipLevel> level = readPicture(path);
    if (!level) return {placeholder(path), 0, 0, 0};
    // The file's own size is kept, not the halved one, so that a later request can work out afresh
    // how many halvings it allows.
    Picture p{0, level->width, level->height, HalvingsToShow(level->width, level->height, shownWidth, shownHeight)};
    for (int i = 0; i < p.halvings; ++i) level = HalveRgba(level->width, level->height, level->rgba.data());
    // No blocks, whether for want of the extension or because the compressor declined, means a
    // plain RGBA8 upload below.
    auto blocks = compressOpaque() ? CompressDxt1(level->width, level->height, level->rgba.data(), kDxt1Allowed)
                                   : std::nullopt;
    if (blocks) {
        glGenTextures(1, &p.id);
        glBindTexture(GL_TEXTURE_2D, p.id);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, level->width, level->height, 0,
                               static_cast<GLsizei>(blocks->size()), blocks->data());
        setFilters(false, false);
        return p;
    }
    p.id = upload(level->width, level->height, level->rgba.data(), false, false);
    return p;
}

void TextureCache::beginFrame() {
    spent_ = 0;
    loadedThisFrame_ = 0;
    pending_.clear();
}

GLuint TextureCache::GetPicture(const std::string& path, float shownWidth, float shownHeight) {
    if (!isFile(path)) return get(path);
    auto it = pictures_.find(path);
    const GLuint kept = it != pictures_.end() ? it->second.id : 0;
    // A copy halved twice still serves a size that allows two or more halvings, but is read again
    // for one that allows only one. A copy at full file size always serves.
    if (kept && (it->second.halvings == 0 ||
                 HalvingsToShow(it->second.fileWidth, it->second.fileHeight, shownWidth, shownHeight) >= it->second.halvings))
        return kept;
    // The count check lets one picture load each frame even with a budget of zero, so loading
    // always advances. The budget is tested before a load, so one slow file can overrun it.
    if (loadedThisFrame_ > 0 && spent_ >= budget_) {
        // Several quads may ask for the same picture in a frame; it counts as pending once.
        if (std::find(pending_.begin(), pending_.end(), path) == pending_.end()) pending_.push_back(path);
        return kept;
    }
    auto start = std::chrono::steady_clock::now();
    Picture picture = loadPicture(path, shownWidth, shownHeight);
    spent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++loadedThisFrame_;
    // The coarse copy goes only once its replacement exists.
    if (kept) glDeleteTextures(1, &kept);
    pictures_[path] = picture;
    return picture.id;
}

// Cost is a scan of textures_, skipped while no run-time texture has been uploaded.
void TextureCache::pruneRuntime() {
    if (runtimeCount_ == 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (Texture2D::IsRuntimeName(it->first) && !Texture2D::Find(it->first)) {
            glDeleteTextures(1, &it->second);
            // erase() returns the next entry, so the loop advances only in the other branch.
            it = textures_.erase(it);
            --runtimeCount_;
        } else {
            ++it;
        }
    }
}

}  // namespace gorge::render
