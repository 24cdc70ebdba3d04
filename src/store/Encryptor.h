#pragma once
// Text to enciphered Base64 and back: AES-128-CBC with PKCS#7 padding, under a key made from a
// pass phrase. The key doubles as the IV, so equal texts give equal cipher texts; the property
// files have always been written this way and must stay readable.

#include <stdexcept>
#include <string>

#include "platform/cipher.h"

namespace gorge {

// The text is not Base64, or does not decipher under the key.
struct DecryptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Encryptor {
public:
    static std::string Encrypt(const std::string& textToEncrypt, const std::string& key);
    // Throws DecryptError. White space inside the Base64 text is skipped.
    static std::string Decrypt(const std::string& textToDecrypt, const std::string& key);

    // The pass phrase's UTF-8 bytes in a zeroed 16-byte block, cut after 16 bytes.
    static Cipher::Block makeKey(const std::string& passPhrase);
};

}  // namespace gorge
