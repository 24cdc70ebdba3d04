#include "engine/audio/QuietAlsa.h"

#include <dlfcn.h>

namespace gorge {

namespace {
// libasound's snd_lib_error_handler_t; a null handler puts its default printer back.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void ignore(const char*, int, const char*, int, const char*, ...) {}

SetErrorHandler setterOf(void* library) {
    return library ? reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler")) : nullptr;
}
}  // namespace

// Looked up at run time rather than linked: OpenAL loads libasound itself, and where there is no
// ALSA (Android) there is nothing to mute. The handler is libasound's one global, shared with OpenAL.
QuietAlsa::QuietAlsa() : library_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    if (auto set = setterOf(library_)) set(ignore);
}

QuietAlsa::~QuietAlsa() {
    if (auto set = setterOf(library_)) set(nullptr);
    if (library_) dlclose(library_);
}

}  // namespace gorge
