#pragma once
// Readable names for the cases of parameterised tests: gtest allows only letters, digits and '_'.

#include <cctype>
#include <sstream>
#include <string>

namespace gorge::test {

// The words and numbers given, joined; '-' reads "minus", '.' becomes '_', anything else goes.
template <class... Parts>
std::string CaseName(const Parts&... parts) {
    std::ostringstream joined;
    (joined << ... << parts);
    std::string out;
    for (char c : joined.str()) {
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
        else if (c == '-') out += "minus";
        else if (c == '.' || c == ' ' || c == '/' || c == '_') out += '_';
    }
    return out.empty() ? "case" : out;
}

}  // namespace gorge::test
