#include "platform/texture.h"

#include <map>
#include <stdexcept>

namespace gorge {

namespace {
constexpr const char* kPrefix = "@runtime/";

// Main thread only, like the rest of the engine.
std::map<std::string, std::weak_ptr<const Texture2D>>& live() {
    static std::map<std::string, std::weak_ptr<const Texture2D>> m;
    return m;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("a texture of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " needs that many RGBA pixels, got " + std::to_string(rgba.size()) + " bytes");
    static std::uint64_t next = 1;
    std::string name = kPrefix + std::to_string(next++);
    std::shared_ptr<Texture2D> t(new Texture2D(width, height, std::move(rgba), name));
    live()[name] = t;
    return t;
}

std::shared_ptr<const Texture2D> Texture2D::Find(const std::string& name) {
    auto it = live().find(name);
    return it == live().end() ? nullptr : it->second.lock();
}

bool Texture2D::IsRuntimeName(const std::string& name) { return name.rfind(kPrefix, 0) == 0; }

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {}

Texture2D::~Texture2D() { live().erase(name_); }

}  // namespace gorge
