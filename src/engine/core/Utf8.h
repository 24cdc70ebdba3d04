#pragma once
// Text from files, scripts and the network is not always UTF-8; what the engine writes out
// (the log, reports) always is.

#include <string>
#include <string_view>

namespace gorge {

// The text with every byte that does not start a well-formed UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF included) replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace gorge
