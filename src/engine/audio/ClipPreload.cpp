/*
 * Walks the reflected fields of live components and hands each asset path with a sound extension
 * to PreloadClip, so clips are found by the kind of the field, whatever the component.
 */
#include <string_view>

#include "engine/audio/ClipCache.h"
#include "engine/core/Engine.h"
#include "platform/reflect.h"

namespace gorge {

namespace {
// The comparison is case-sensitive: ride.WAV is skipped here and decoded when it is first played.
bool isSoundFile(std::string_view path) {
    auto endsWith = [&](std::string_view tail) {
        return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".wav") || endsWith(".ogg");
}

void preloadField(Component& c, const FieldInfo& f) {
    if (f.kind == FieldKind::Asset) {
        // The cast relies on kind telling what address points to; nothing checks it at run time.
        const auto& path = static_cast<const AssetPath*>(f.address(c))->path;
        if (isSoundFile(path)) PreloadClip(path);
    } else if (f.kind == FieldKind::AssetList) {
        for (const AssetPath& a : *static_cast<const std::vector<AssetPath>*>(f.address(c)))
            if (isSoundFile(a.path)) PreloadClip(a.path);
    }
}
}  // namespace

void PreloadClipsOf(Engine& engine) {
    for (auto& go : engine.objects()) {
        if (!go->alive()) continue;
        for (auto& c : go->components()) {
            const TypeInfo* type = c->alive() ? TypeRegistry::Of(*c) : nullptr;
            if (!type) continue;
            for (const FieldInfo& f : type->fields) preloadField(*c, f);
        }
    }
}

}  // namespace gorge
