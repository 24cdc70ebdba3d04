// The cipher and Base64 on OpenSSL's EVP layer.

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "platform/cipher.h"

namespace gorge::Cipher {

namespace {
using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The returned pointer frees the context on each exit, including the throws and early returns of
// its callers.
Context newContext() {
    Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::bad_alloc();
    return ctx;
}

const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// Plain comparisons, unlike std::isspace, do not depend on the locale and accept negative char
// values.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::string Aes128CbcEncrypt(std::string_view plain, const Block& key, const Block& iv) {
    Context ctx = newContext();
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes of input give 32, and 16
    // bytes also give 32.
    std::string out(plain.size() + 16, '\0');
    int written = 0, last = 0;
    // EVP pads with PKCS#7 unless told otherwise.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(out), &written, bytes(plain), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes(out) + written, &last) != 1)
        throw std::runtime_error("AES encryption failed");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::optional<std::string> Aes128CbcDecrypt(std::string_view cipher, const Block& key, const Block& iv) {
    // Padded CBC output is at least one whole block, so an empty or uneven input cannot be valid.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    Context ctx = newContext();
    // EVP asks for up to one block of room beyond the input while decrypting with padding.
    std::string out(cipher.size() + 16, '\0');
    int written = 0, last = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(out), &written, bytes(cipher), static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(out) + written, &last) != 1)
        return std::nullopt;
    // Update holds back the last block until Final has checked and stripped its padding. For 20
    // bytes of plain text, written is 16 and last is 4.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::string Base64Encode(std::string_view in) {
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // writes. Five bytes need 8 + 1; the returned count leaves out the NUL, so the resize drops
    // it.
    std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(bytes(out), bytes(in), static_cast<int>(in.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // EVP_DecodeBlock neither skips inner white space nor reports the padding, so the text is
    // checked and cleaned here first.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!isSpace(c)) clean.push_back(c);
    if (clean.size() % 4 != 0) return std::nullopt;
    // At most two '=' count as padding. A third one, or one further inside, fails the alphabet
    // check below.
    size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i < clean.size() - padding; ++i)
        if (!isAlphabet(clean[i])) return std::nullopt;
    // Text that is empty or only white space decodes to an empty string, not to a failure.
    if (clean.empty()) return std::string();
    std::string out(clean.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(bytes(out), bytes(clean), static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" returns 3, and taking off 2 leaves the
    // single byte "M".
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

}  // namespace gorge::Cipher
