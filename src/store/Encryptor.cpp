/*
 * Enciphers text to Base64 and back; both directions build one block from the pass phrase and use
 * it as key and IV, and Decrypt throws at the stage that fails, Base64 or deciphering.
 */
#include "store/Encryptor.h"

#include <algorithm>

namespace gorge {

Cipher::Block Encryptor::makeKey(const std::string& passPhrase) {
    Cipher::Block block{};
    // A 5-byte phrase leaves the other 11 bytes zero.
    std::copy_n(passPhrase.begin(), std::min(passPhrase.size(), block.size()), block.begin());
    return block;
}

std::string Encryptor::Encrypt(const std::string& textToEncrypt, const std::string& key) {
    Cipher::Block k = makeKey(key);
    return Cipher::Base64Encode(Cipher::Aes128CbcEncrypt(textToEncrypt, k, k));
}

std::string Encryptor::Decrypt(const std::string& textToDecrypt, const std::string& key) {
    auto bytes = Cipher::Base64Decode(textToDecrypt);
    if (!bytes) throw DecryptError("not Base64");
    Cipher::Block k = makeKey(key);
    auto plain = Cipher::Aes128CbcDecrypt(*bytes, k, k);
    if (!plain) throw DecryptError("does not decipher (bad length or padding)");
    return *plain;
}

}  // namespace gorge
