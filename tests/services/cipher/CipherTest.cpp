/*
 * Checks Base64 and AES-128-CBC with known vectors, round trips and broken input. Two hex helpers
 * turn readable test data into byte strings and cipher blocks. Decoding and decrypting give an
 * optional that is empty for bad input, while encoding and encrypting return a plain string.
 */
#include <gtest/gtest.h>

#include "platform/cipher.h"

namespace gorge {
namespace {

// Reads two digits per byte, so "fbff" gives the bytes 0xfb and 0xff; a lone last digit is
// ignored.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Pass no more digits than a block holds, as the copy runs to the end of the source. Fewer leave
// zero bytes at the end.
Cipher::Block blockFromHex(const std::string& hex) {
    std::string bytes = fromHex(hex);
    Cipher::Block b{};
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return b;
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Cipher::Base64Encode(plain), encoded);
        EXPECT_EQ(Cipher::Base64Decode(encoded), plain);
    }
    // These bytes split into the six-bit values 62, 63 and 60, which brings in + and /; the
    // vectors above use neither.
    EXPECT_EQ(Cipher::Base64Encode(fromHex("fbff")), "+/8=");
}

TEST(Base64, SkipsWhiteSpaceAnywhere) {
    EXPECT_EQ(Cipher::Base64Decode(" Zm9v\r\nYmFy\n"), "foobar");
    EXPECT_EQ(Cipher::Base64Decode("Zm\t9vYg==\n"), "foob");
}

TEST(Base64, RejectsWhatIsNotStandardBase64) {
    for (const char* bad : {"Zm9", "Zm9v!", "Zm9v_-==", "Zg=a", "=Zg=", "Zg===", "====", "Z===", "Zm9vYg"})
        EXPECT_FALSE(Cipher::Base64Decode(bad)) << bad;
}

TEST(Aes128Cbc, MatchesTheStandardVectorAndPadsAWholeBlock) {
    // First block of the CBC-AES128 example of NIST SP 800-38A; a 16-byte text gains a full
    // block of PKCS#7 padding.
    Cipher::Block key = blockFromHex("2b7e151628aed2a6abf7158809cf4f3c");
    Cipher::Block iv = blockFromHex("000102030405060708090a0b0c0d0e0f");
    std::string plain = fromHex("6bc1bee22e409f96e93d7e117393172a");
    std::string cipher = Cipher::Aes128CbcEncrypt(plain, key, iv);
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(cipher.substr(0, 16), fromHex("7649abac8119b246cee98e9b12e9197d"));
    EXPECT_EQ(Cipher::Aes128CbcDecrypt(cipher, key, iv), plain);
}

TEST(Aes128Cbc, RoundTripsEveryLengthAroundABlock) {
    Cipher::Block key = blockFromHex("000102030405060708090a0b0c0d0e0f");
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        std::string plain(n, 'x');
        std::string cipher = Cipher::Aes128CbcEncrypt(plain, key, key);
        // Padding adds 1 to 16 bytes: 15 gives one block of 16, but 16 gives two, 32 bytes.
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(Cipher::Aes128CbcDecrypt(cipher, key, key), plain) << n;
    }
}

TEST(Aes128Cbc, RefusesBrokenCipherText) {
    Cipher::Block key = blockFromHex("000102030405060708090a0b0c0d0e0f");
    Cipher::Block other = blockFromHex("0f0e0d0c0b0a09080706050403020100");
    std::string cipher = Cipher::Aes128CbcEncrypt("{\"key2\":\"curr_stage\",\"value2\":\"3\"}", key, key);
    EXPECT_FALSE(Cipher::Aes128CbcDecrypt("", key, key));
    // 20 bytes are not a whole number of 16-byte blocks.
    EXPECT_FALSE(Cipher::Aes128CbcDecrypt(cipher.substr(0, 20), key, key));
    EXPECT_FALSE(Cipher::Aes128CbcDecrypt(cipher, other, other));  // the last block's padding is noise
}

}  // namespace
}  // namespace gorge
