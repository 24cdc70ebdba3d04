#pragma once
// The error guard around every callback: an exception is logged with the component, its object
// and the message, and only that callback is cut short.

#include <exception>
#include <string_view>

#include "platform/object.h"

namespace gorge {

void logCallbackError(const Component* c, std::string_view callback, std::string_view what);

template <class F>
void guarded(const Component* c, std::string_view callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        logCallbackError(c, callback, e.what());
    } catch (...) {
        logCallbackError(c, callback, "unknown exception");
    }
}

}  // namespace gorge
