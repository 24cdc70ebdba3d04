#pragma once
// The components of one type that exist, each with the engine it was made in, kept by the
// components themselves as they are made and destroyed. Cameras and canvases are asked for every
// frame; walking every object of a scene for them (5000 stones on the terrain stage) cost more
// than the rest of the frame's own work.

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"

namespace gorge {

template <class T>
class LiveComponents {
public:
    void Add(T& c) { entries_.push_back({&c, Engine::currentOrNull()}); }
    void Remove(const T& c) {
        std::erase_if(entries_, [&](const Entry& e) { return e.component == &c; });
    }

    // The enabled ones on active objects of the current engine, in the order a walk of the scene
    // meets them: objects in the order they were made, then their components in theirs.
    std::vector<T*> Active() const {
        const Engine* engine = Engine::currentOrNull();
        std::vector<T*> found;
        if (!engine) return found;
        for (const Entry& e : entries_) {
            T& c = *e.component;
            if (e.engine != engine || !c.alive() || !c.enabled()) continue;
            const GameObject& go = c.gameObject();
            if (go.alive() && go.activeInHierarchy()) found.push_back(&c);
        }
        // Objects, and the components of one object, are numbered as they are made.
        std::sort(found.begin(), found.end(), [](const T* a, const T* b) {
            uint64_t ga = a->gameObject().instanceId(), gb = b->gameObject().instanceId();
            return ga != gb ? ga < gb : a->instanceId() < b->instanceId();
        });
        return found;
    }

private:
    struct Entry {
        T* component;
        const Engine* engine;
    };
    std::vector<Entry> entries_;
};

}  // namespace gorge
