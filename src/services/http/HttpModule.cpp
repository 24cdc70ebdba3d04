// Puts the HTTP transfers into the frame: advanced in beginFrame (network, order 20), and the
// scene's own requests ended when its scene goes.

#include "engine/core/Runtime.h"
#include "services/http/HttpBackend.h"

namespace gorge {

namespace {
class HttpModule final : public EngineModule {
public:
    const char* moduleName() const override { return "http"; }
    void beginFrame() override { Http::backend().pump(); }
    void sceneUnloading() override { Http::backend().sceneUnloading(); }
};

[[maybe_unused]] const bool registered =
    registerModuleFactory(20, "http", [](const RuntimeOptions&) { return std::make_unique<HttpModule>(); });
}  // namespace

}  // namespace gorge
