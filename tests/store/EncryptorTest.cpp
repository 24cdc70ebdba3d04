/*
 * Checks the text encryption used for stored properties: how a pass phrase becomes a key, that
 * decrypting restores the text, and that foreign input raises DecryptError.
 */
#include <gtest/gtest.h>

#include "store/Encryptor.h"

namespace gorge {
namespace {

TEST(Encryptor, MakesTheKeyFromTheFirstSixteenBytesOfThePassPhrase) {
    Cipher::Block k = Encryptor::makeKey("vopnuhsgitzwb");
    EXPECT_EQ(std::string(k.begin(), k.begin() + 13), "vopnuhsgitzwb");
    // The OR is zero only if all three bytes are, so a 13-byte phrase is padded with zeros.
    EXPECT_EQ(k[13] | k[14] | k[15], 0);

    // 7 Hangul syllables are 21 UTF-8 bytes; the cut falls inside the sixth one.
    const std::string longPhrase = "가나다라마바사";
    // Sixteen bytes hold five whole syllables and one byte of the sixth, so the cut goes by bytes
    // and ignores characters.
    const std::string cut = longPhrase.substr(0, 16);
    EXPECT_EQ(Encryptor::makeKey(longPhrase), Encryptor::makeKey(cut));
    EXPECT_EQ(Encryptor::Encrypt("text", longPhrase), Encryptor::Encrypt("text", cut));
    EXPECT_EQ(Encryptor::Encrypt("text", "0123456789abcdefEXTRA"), Encryptor::Encrypt("text", "0123456789abcdef"));
    EXPECT_NE(Encryptor::Encrypt("text", "0123456789abcdef"), Encryptor::Encrypt("text", "0123456789abcdeX"));
}

TEST(Encryptor, DecryptUndoesEncrypt) {
    for (const std::string text : {"", "a", "0123456789abcdef", "{\"key2\":\"curr_volume\",\"value2\":\"0.5\"}", "한국어"}) {
        std::string cipher = Encryptor::Encrypt(text, "vopnuhsgitzwb");
        EXPECT_EQ(cipher.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(Encryptor::Decrypt(cipher, "vopnuhsgitzwb"), text);
    }
}

// The three inputs fail differently: one is not Base64, one is empty, and one decodes to five
// bytes, less than a cipher block.
TEST(Encryptor, DecryptThrowsForTextThatIsNotOurs) {
    EXPECT_THROW(Encryptor::Decrypt("###", "vopnuhsgitzwb"), DecryptError);
    EXPECT_THROW(Encryptor::Decrypt("", "vopnuhsgitzwb"), DecryptError);
    EXPECT_THROW(Encryptor::Decrypt(Cipher::Base64Encode("short"), "vopnuhsgitzwb"), DecryptError);
}

}  // namespace
}  // namespace gorge
