#include "engine/render/TextureCache.h"

#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/render/MipChain.h"
#include "engine/ui/Font.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/texture.h"

namespace gorge::render {

TextureCache::~TextureCache() {
    for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
}

GLuint TextureCache::upload(int w, int h, const unsigned char* rgba, bool mipmaps, bool nearest, bool singleChannel) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, singleChannel ? GL_R8 : GL_RGBA8, w, h, 0, singleChannel ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) {
        // Down to 1x1, so that the texture is complete; only pictures (RGBA) have mipmaps.
        MipLevel level{w, h, {}};
        for (GLint i = 1; level.width > 1 || level.height > 1; ++i) {
            level = HalveRgba(level.width, level.height, i == 1 ? rgba : level.rgba.data());
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.rgba.data());
        }
    }
    GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

GLuint TextureCache::get(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    GLuint id = 0;
    if (path.empty()) {
        const unsigned char white[4] = {255, 255, 255, 255};
        id = upload(1, 1, white, false, true);
    } else if (path == "@spot") {
        const int n = 64;
        std::vector<unsigned char> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                unsigned char* p = &px[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<unsigned char>(255 * std::pow(a, 0.7f));
            }
        id = upload(n, n, px.data(), true, false);
    } else if (Texture2D::IsRuntimeName(path)) {
        auto tex = Texture2D::Find(path);
        if (!tex) return get("@placeholder");  // gone before it was first drawn
        // Bottom row first, like the files below.
        const int w = tex->width(), h = tex->height();
        std::vector<unsigned char> flipped(tex->rgba().size());
        for (int y = 0; y < h; ++y)
            std::copy_n(&tex->rgba()[static_cast<size_t>(h - 1 - y) * w * 4], w * 4, &flipped[static_cast<size_t>(y) * w * 4]);
        id = upload(w, h, flipped.data(), true, false);
        ++runtimeCount_;
    } else if (path == "@font") {
        const ui::Font& font = ui::Font::instance();
        // Coverage only, which the UI shader reads from the red channel: a quarter of the memory.
        id = upload(font.atlasWidth(), font.atlasHeight(), font.atlas().data(), false, false, true);
    } else {
        int w = 0, h = 0, n = 0;
        unsigned char* data = nullptr;
        if (path != "@placeholder")
            if (auto file = Resources::Find(path)) {
                // Bottom row first, so that mesh uv (0, 0) is the picture's lower left corner.
                stbi_set_flip_vertically_on_load(1);
                data = stbi_load(file->c_str(), &w, &h, &n, 4);
                stbi_set_flip_vertically_on_load(0);
            }
        if (data) {
            id = upload(w, h, data, true, false);
            stbi_image_free(data);
        } else {
            if (path != "@placeholder") {
                Log::Error("Render", "missing texture '" + path + "'; showing a placeholder");
                ++missing_;
            }
            const int n2 = 8;
            std::vector<unsigned char> px(n2 * n2 * 4);
            for (int i = 0; i < n2 * n2; ++i) {
                bool on = ((i % n2) + (i / n2)) % 2 == 0;
                unsigned char* p = &px[i * 4];
                p[0] = on ? 255 : 30;
                p[1] = on ? 0 : 30;
                p[2] = on ? 255 : 30;
                p[3] = 255;
            }
            id = upload(n2, n2, px.data(), false, true);
        }
    }
    textures_[path] = id;
    return id;
}

void TextureCache::beginFrame() {
    spent_ = 0;
    loadedThisFrame_ = 0;
    pending_.clear();
}

GLuint TextureCache::getWithinBudget(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    const bool file = !path.empty() && path[0] != '@' && !Texture2D::IsRuntimeName(path);
    if (!file) return get(path);
    if (loadedThisFrame_ > 0 && spent_ >= budget_) {
        if (std::find(pending_.begin(), pending_.end(), path) == pending_.end()) pending_.push_back(path);
        return 0;
    }
    auto start = std::chrono::steady_clock::now();
    GLuint id = get(path);
    spent_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++loadedThisFrame_;
    return id;
}

void TextureCache::pruneRuntime() {
    if (runtimeCount_ == 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (Texture2D::IsRuntimeName(it->first) && !Texture2D::Find(it->first)) {
            glDeleteTextures(1, &it->second);
            it = textures_.erase(it);
            --runtimeCount_;
        } else {
            ++it;
        }
    }
}

}  // namespace gorge::render
