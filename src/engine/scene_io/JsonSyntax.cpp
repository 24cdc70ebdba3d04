/*
 * Parses a text only to find its first syntax error and turns the library's byte offset into a
 * line and column. The loader calls it after its own parse has failed, so good files are parsed
 * once.
 */
#include "engine/scene_io/JsonSyntax.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace gorge {

std::string jsonSyntaxError(const std::string& text) {
    try {
        nlohmann::json parsed = nlohmann::json::parse(text);
        (void)parsed;
        return {};
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is 1-based and points at the offending character; columns count characters, not
        // UTF-8 bytes, as editors do.
        size_t end = std::min(e.byte == 0 ? 0 : e.byte - 1, text.size());
        int line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column;
            }
        }
        std::string what = e.what();
        // Cuts the library's own prefix, which ends at the first ": ".
        size_t colon = what.find(": ");
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
    } catch (const nlohmann::json::exception& e) {
        return e.what();
    }
}

}  // namespace gorge
