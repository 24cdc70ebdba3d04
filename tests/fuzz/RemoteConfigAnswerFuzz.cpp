// An answer of the remote-settings service; what reads must write back and read again the same.

#include "fuzz/FuzzTarget.h"
#include "services/remote_config/ConfigDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gorge::RemoteConfig;
    std::string error;
    auto values = parseConfigDocument(gorge::fuzz::text(data, size), error);
    if (!values) return 0;
    for (const auto& [key, value] : values->values) {
        values->GetInt(key, 7);
        values->GetString(key, "d");
    }
    auto again = parseConfigDocument(writeConfigDocument(*values), error);
    gorge::fuzz::require(again && again->values == values->values);
    return 0;
}
