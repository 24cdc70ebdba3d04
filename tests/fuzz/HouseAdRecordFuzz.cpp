// A flat JSON record, the form of the house-ad answer and the settings files: what parses must
// write back and parse again to the same members.

#include "fuzz/FuzzTarget.h"
#include "platform/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gorge;
    auto record = Json::Record::parse(fuzz::text(data, size));
    if (!record) return 0;
    auto again = Json::Record::parse(record->dump());
    fuzz::require(again && again->members() == record->members());
    return 0;
}
