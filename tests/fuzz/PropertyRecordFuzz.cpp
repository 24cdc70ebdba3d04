// A property file's content, read as the store reads it (deciphered, then the record), and as
// plain record text; whatever reads must write back and read again to the same property.

#include "fuzz/FuzzTarget.h"
#include "store/Encryptor.h"
#include "store/PropertyVo.h"

namespace {
// The pass phrase ships with the game, so well-enciphered input is as likely as any other.
const std::string kPassPhrase = "vopnuhsgitzwb";

void readRecord(std::string_view text) {
    auto property = gorge::PropertyVo::fromJson(text);
    if (!property) return;
    auto again = gorge::PropertyVo::fromJson(property->toJson());
    gorge::fuzz::require(again && *again == *property);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gorge;
    std::string text(fuzz::text(data, size));
    try {
        readRecord(Encryptor::Decrypt(text, kPassPhrase));
    } catch (const DecryptError&) {
    }
    readRecord(text);
    fuzz::require(Encryptor::Decrypt(Encryptor::Encrypt(text, kPassPhrase), kPassPhrase) == text);
    return 0;
}
