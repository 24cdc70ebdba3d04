/*
 * Makes textures from pixels in memory and keeps them findable by a generated name. Register
 * enters each one in a map of weak pointers and the destructor takes it out, so the map keeps no
 * texture alive. A painted texture holds a function instead of pixels until rgba() is first
 * called.
 */
#include "platform/texture.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "platform/log.h"

namespace gorge {

namespace {
constexpr const char* kPrefix = "@runtime/";

// Main thread only, like the rest of the engine.
std::map<std::string, std::weak_ptr<const Texture2D>>& live() {
    static std::map<std::string, std::weak_ptr<const Texture2D>> m;
    return m;
}

std::string sizeError(int width, int height, size_t bytes) {
    return "a texture of " + std::to_string(width) + " x " + std::to_string(height) + " needs that many RGBA pixels, got " +
           std::to_string(bytes) + " bytes";
}

// The counter only goes up, so names run "@runtime/1", "@runtime/2" and a freed texture's name is
// not handed out again.
std::string nextName() {
    static std::uint64_t next = 1;
    return kPrefix + std::to_string(next++);
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Register(Texture2D* t) {
    // Ownership is taken before the map is touched, so the texture is still freed if the insertion
    // throws.
    std::shared_ptr<Texture2D> shared(t);
    live()[t->name_] = shared;
    return shared;
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, std::vector<std::uint8_t> rgba) {
    // Four bytes per pixel: 2 x 2 needs 16. The casts come before the multiplication so that large
    // sizes do not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument(sizeError(width, height, rgba.size()));
    return Register(new Texture2D(width, height, std::move(rgba), nextName()));
}

std::shared_ptr<Texture2D> Texture2D::CreatePainted(int width, int height,
                                                    std::function<std::vector<std::uint8_t>()> paint) {
    if (width <= 0 || height <= 0 || !paint) throw std::invalid_argument(sizeError(width, height, 0));
    // The painter has not run yet, so a wrong number of bytes from it shows up only in rgba().
    Texture2D* t = new Texture2D(width, height, {}, nextName());
    t->paint_ = std::move(paint);
    return Register(t);
}

const std::vector<std::uint8_t>& Texture2D::rgba() const {
    if (paint_) {
        // The exchange empties paint_ before the call, so the painter runs at most once and later
        // calls go straight to the stored pixels.
        rgba_ = std::exchange(paint_, nullptr)();
        size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
        if (rgba_.size() != bytes) {
            Log::Error("Texture2D", "painted " + sizeError(width_, height_, rgba_.size()) + "; it shows transparent");
            rgba_.assign(bytes, 0);  // never hand the renderer fewer bytes than the size says
        }
    }
    return rgba_;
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
