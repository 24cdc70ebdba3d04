#pragma once
// The components of one type that exist, each with the engine it was made in, kept by the
// components themselves as they are made and destroyed. Cameras, canvases and what a frame draws
// are asked for every frame; walking every object of a scene for them (5000 stones on the terrain
// stage) cost more than the rest of the frame's own work.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace gorge {

template <class T>
class LiveComponents {
public:
    void Add(T& c) {
        slots_[&c] = entries_.size();
        entries_.push_back({&c, Engine::currentOrNull()});
    }
    // In constant time: a scene's unload destroys thousands.
    void Remove(const T& c) {
        auto it = slots_.find(&c);
        if (it == slots_.end()) return;
        const size_t slot = it->second;
        slots_.erase(it);
        if (slot + 1 < entries_.size()) {
            entries_[slot] = entries_.back();
            slots_[entries_[slot].component] = slot;
        }
        entries_.pop_back();
    }

    // The enabled ones on active objects of the current engine, in an order that holds from frame
    // to frame while none is destroyed.
    template <class Visit>
    void ForEachActive(Visit&& visit) const {
        const Engine* engine = Engine::currentOrNull();
        if (!engine) return;
        for (const Entry& e : entries_) {
            T& c = *e.component;
            if (e.engine != engine || !c.alive() || !c.enabled()) continue;
            const GameObject& go = c.gameObject();
            if (go.alive() && go.activeInHierarchy()) visit(c);
        }
    }

    // The same, in the order a walk of the scene meets them: objects in the order they were made,
    // then their components in theirs (both are numbered as they are made).
    std::vector<T*> Active() const {
        std::vector<T*> found;
        ForEachActive([&](T& c) { found.push_back(&c); });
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
    std::unordered_map<const T*, size_t> slots_;
};

// The one list of each type.
template <class T>
LiveComponents<T>& liveComponents() {
    static LiveComponents<T> list;
    return list;
}

}  // namespace gorge
