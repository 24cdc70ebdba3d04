#pragma once
// Ref<T>: a handle to an engine object that knows when its target is gone. Using an empty or
// dead handle throws NullReferenceError, which the engine logs like any other callback error.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace gorge {

struct NullReferenceError : std::runtime_error {
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// Shared between an object and all handles to it; flipped when the object is destroyed.
struct Liveness {
    bool alive = true;
};

class Object;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in object.h, where Object is complete
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    // True while the target exists.
    bool valid() const { return ptr_ != nullptr && life_ && life_->alive; }
    explicit operator bool() const { return valid(); }

    T* get() const {
        if (!valid()) throw NullReferenceError(ptr_ ? "the referenced object has been destroyed" : "the reference is not set");
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // The raw pointer or nullptr, without throwing.
    T* getOrNull() const { return valid() ? ptr_ : nullptr; }

    template <class U>
    bool operator==(const Ref<U>& o) const { return getOrNull() == o.getOrNull(); }
    bool operator==(std::nullptr_t) const { return !valid(); }

    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<const Liveness> life_;
};

}  // namespace gorge
