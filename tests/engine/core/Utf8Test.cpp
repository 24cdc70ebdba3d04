/*
 * Checks that ReplaceInvalidUtf8 leaves valid text alone and swaps bad bytes for a replacement
 * character, with one table row for each kind of damage.
 */
#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

using namespace gorge;

namespace {

// U+FFFD in UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf8, KeepsWellFormedTextAndReplacesEachBadByte) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // Marks are counted per byte, not per sequence: the three bytes of a surrogate give three. In
    // C3 28 only C3 is replaced, since 28 is a valid "(" by itself.
    const Case cases[] = {
        {"ascii and hangul", "stage 볼륨 3", "stage 볼륨 3"},
        {"four-byte emoji", "\xF0\x9F\x8F\x8D", "\xF0\x9F\x8F\x8D"},
        {"stray continuation", "a\x80z", "a" + kReplacement + "z"},
        {"lead byte without its tail", "a\xC3", "a" + kReplacement},
        {"broken tail", "\xC3\x28", kReplacement + "("},
        {"overlong slash", "\xC0\xAF", kReplacement + kReplacement},
        {"overlong three-byte", "\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},
        {"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
        {"NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceInvalidUtf8(c.in), c.out) << c.name;
}

}  // namespace
