#pragma once
// A property store over a fresh data folder, with the pass phrase of the shipped settings.

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "store/Encryptor.h"
#include "store/PropertyDao.h"

namespace gorge::test {

class StoreTest : public ::testing::Test {
protected:
    static constexpr const char* kPassPhrase = "vopnuhsgitzwb";

    PropertyDao& dao() { return PropertyDao::getInstance(); }
    // Writes a property file by hand, enciphering `json` as the game does.
    void writeRecord(const std::string& key, const std::string& json) {
        writeRaw(key, Encryptor::Encrypt(json, kPassPhrase));
    }
    void writeRaw(const std::string& key, const std::string& text) {
        ASSERT_TRUE(System::WriteFileAtomic(data.file(key + ".json"), text));
    }
    std::string fileText(const std::string& key) { return System::ReadFile(data.file(key + ".json")).value_or("<none>"); }

    TempDataDir data;
};

}  // namespace gorge::test
