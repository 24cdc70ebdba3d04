#pragma once
// AES-128 in CBC mode with PKCS#7 padding, and Base64 with the standard alphabet and '=' padding.
// Byte strings travel as std::string. Data that cannot be decoded gives nullopt, never an abort.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gorge::Cipher {

using Block = std::array<std::uint8_t, 16>;

// Always whole blocks: a plaintext that is a multiple of 16 bytes gains a full block of padding.
std::string Aes128CbcEncrypt(std::string_view plain, const Block& key, const Block& iv);
// nullopt when the input is not whole blocks or the padding is wrong.
std::optional<std::string> Aes128CbcDecrypt(std::string_view cipher, const Block& key, const Block& iv);

// One line, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Spaces, tabs and line breaks anywhere are skipped. nullopt for other characters outside the
// alphabet, a length that is not a multiple of four, or '=' anywhere but at the end.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace gorge::Cipher
