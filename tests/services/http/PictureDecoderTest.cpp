// Pictures come from the network: a small file must not make the decoder hold gigabytes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

#include "services/http/PictureDecoder.h"

namespace gorge::Http {
namespace {

std::string chunk(const std::string& type, const std::string& data) {
    auto be = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    std::string body = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return be(uint32_t(data.size())) + body + be(uint32_t(crc));
}

// An 8 x 6 grey PNG whose pixel data is `raw`, compressed.
std::string png(const std::string& raw) {
    std::string ihdr{0, 0, 0, 8, 0, 0, 0, 6, 8, 0, 0, 0, 0};
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
    packed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) + chunk("IEND", "");
}

TEST(PictureDecoder, RefusesPngDataThatExpandsBeyondThePicture) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;  // empty: decodes
    };
    std::ifstream found(std::string(GORGELEAP_REPRODUCERS) + "/inputs/png_inflation_bomb.png", std::ios::binary);
    std::stringstream fuzzed;
    fuzzed << found.rdbuf();
    const Case cases[] = {
        {"a well-formed picture", png(std::string(6 * 9, '\0')), ""},
        // 20 MB of zeros packs into about 20 kB, for a picture that needs 54 bytes.
        {"an inflation bomb", png(std::string(20 << 20, '\0')), "expands beyond"},
        // Found by fuzzing: a chunk length the file does not hold made the decoder ask for 2 GB.
        {"found by fuzzing", fuzzed.str(), "data is broken"},
        {"a chunk longer than the file",
         png(std::string(6 * 9, '\0')).substr(0, 33) + std::string("\x7f\xff\xff\xf0IDATx", 9), "claim more bytes"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        std::string error;
        auto picture = decodePicture(c.bytes, 1024 * 1024, error);
        if (std::string(c.error).empty()) {
            ASSERT_TRUE(picture) << c.name << ": " << error;
            EXPECT_EQ(picture->width, 8);
        } else {
            EXPECT_FALSE(picture) << c.name;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
    }
}

}  // namespace
}  // namespace gorge::Http
