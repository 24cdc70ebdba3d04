#pragma once
// Pictures made at run time (a downloaded house ad, an ad network's icon, a generated tile) that
// UI images and raw images show. A texture is known to the renderer by its asset name while some
// shared_ptr keeps it; afterwards the name draws as the placeholder and its GPU copy is freed.
//
//   auto tex = Texture2D::Create(w, h, std::move(rgba));
//   rawImage->texture = tex->asset();   // keep `tex` as long as it is shown

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace gorge {

class Texture2D {
public:
    // `rgba` holds width * height * 4 bytes, top row first. Throws std::invalid_argument when
    // the size does not match or is not positive.
    static std::shared_ptr<Texture2D> Create(int width, int height, std::vector<std::uint8_t> rgba);
    // A picture whose pixels `paint` makes when they are first read (by the renderer: a run with
    // no window never pays for them). `paint` must return width * height * 4 bytes.
    static std::shared_ptr<Texture2D> CreatePainted(int width, int height,
                                                    std::function<std::vector<std::uint8_t>()> paint);
    // The live texture of that asset name, or null.
    static std::shared_ptr<const Texture2D> Find(const std::string& name);
    // Whether a name belongs to run-time textures (live or gone) rather than to asset files.
    static bool IsRuntimeName(const std::string& name);

    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const;
    // "@runtime/<n>", never reused in a process.
    const std::string& name() const { return name_; }
    AssetPath asset() const { return AssetPath{name_}; }

private:
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba, std::string name);
    static std::shared_ptr<Texture2D> Register(Texture2D* t);
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> rgba_;
    mutable std::function<std::vector<std::uint8_t>()> paint_;  // until the pixels are made
    std::string name_;
};

}  // namespace gorge
