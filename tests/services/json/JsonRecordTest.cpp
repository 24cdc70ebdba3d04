/*
 * Covers Json::Record as a flat store that is written by dump() and read back by parse(), and the
 * nesting check in Limits that guards parsing. The depth tests take their sizes from
 * kMaxJsonNestingDepth, so they follow the limit when it changes. Failures of parse() show as an
 * empty optional together with a message.
 */
#include <gtest/gtest.h>

#include "platform/json.h"
#include "platform/limits.h"

namespace gorge {
namespace {

TEST(JsonRecord, DumpsCompactlyInMemberOrder) {
    Json::Record r;
    r.SetString("key2", "curr_stage");
    r.SetString("value2", "3");
    EXPECT_EQ(r.dump(), R"({"key2":"curr_stage","value2":"3"})");

    Json::Record mixed;
    mixed.SetInteger("b", 2);
    mixed.SetNumber("a", 0.5);
    mixed.SetBool("c", true);
    mixed.SetInteger("b", 7);  // replaced in place
    EXPECT_EQ(mixed.dump(), R"({"b":7,"a":0.5,"c":true})");
}

TEST(JsonRecord, EscapesStringsAndKeepsUtf8) {
    Json::Record r;
    r.SetString("v", "a\"b\\c\nd\x01 볼륨");
    EXPECT_EQ(r.dump(), "{\"v\":\"a\\\"b\\\\c\\nd\\u0001 볼륨\"}");
    EXPECT_EQ(Json::Record::parse(r.dump())->GetString("v"), "a\"b\\c\nd\x01 볼륨");
}

TEST(JsonRecord, RefusesToDumpTextThatIsNotUtf8) {
    Json::Record r;
    r.SetString("v", "\xff\xfe");
    EXPECT_THROW(r.dump(), Json::Error);
}

TEST(JsonRecord, ParsesFlatMembersAndSkipsTheRest) {
    auto r = Json::Record::parse(R"( {"s":"x","i":-3,"big":18446744073709551615,"d":2.5,"t":false,
                                      "n":null,"o":{"s":"inner"},"a":[1],"s2":"y","s":"last"} )");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetString("s"), "last");
    EXPECT_EQ(r->GetNumber("i"), -3);
    EXPECT_EQ(r->GetNumber("d"), 2.5);
    // The number is 2^64 - 1, which a double cannot hold, so both sides round to 2^64 and compare
    // equal.
    EXPECT_EQ(r->GetNumber("big"), 18446744073709551615.0);
    EXPECT_EQ(r->GetBool("t"), false);
    EXPECT_FALSE(r->has("n") || r->has("o") || r->has("a"));
    EXPECT_FALSE(r->GetString("i"));  // typed reads do not convert
    EXPECT_FALSE(r->GetNumber("s"));
    ASSERT_EQ(r->members().size(), 6u);
    EXPECT_EQ(r->members()[0].first, "s");
}

TEST(JsonRecord, ParseFailsForTextThatIsNotOneObject) {
    // Besides other kinds of top-level value, the list has an unclosed object, text after the
    // object, single quotes and a byte that is not UTF-8 inside a string.
    for (const char* bad : {"", "[1,2]", "3", "\"s\"", "{\"a\":1", "{\"a\":1} x", "{'a':1}", "{\"a\":\"\xff\"}"}) {
        std::string error;
        EXPECT_FALSE(Json::Record::parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Property files are enciphered with a pass phrase that ships with the game, so a deep record is
// easy to make; it overflowed the stack at about 5000 levels.
TEST(JsonRecord, DeeplyNestedTextIsRefusedBeforeParsing) {
    const int depth = 20000;
    std::string deep = "{\"key2\":\"k\",\"value2\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    std::string error;
    EXPECT_FALSE(Json::Record::parse(deep, &error));
    // The exact message shows that the depth check refused the text and not some later parse
    // error.
    EXPECT_EQ(error, Limits::kJsonTooDeepMessage);
    // Nesting the limit allows is still read (and its arrays skipped, as any array is).
    int allowed = Limits::kMaxJsonNestingDepth - 1;
    // The outer brace takes one level, so these arrays reach exactly the limit. Member b comes
    // after them to show that reading goes on past a skipped value.
    std::string fine = "{\"a\":" + std::string(allowed, '[') + std::string(allowed, ']') + ",\"b\":1}";
    EXPECT_EQ(Json::Record::parse(fine)->GetNumber("b"), 1);
}

TEST(JsonNestingDepth, CountsOnlyBracketsOutsideStrings) {
    const int limit = Limits::kMaxJsonNestingDepth;
    auto repeat = [](const std::string& part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += part;
        return out;
    };
    struct Case {
        const char* name;
        std::string text;
        bool tooDeep;
    };
    // Depth alone decides: "one beyond" never closes its braces and is still too deep. With
    // siblings, each pair closes before the next opens, so the depth stays at 2 however many there
    // are. If the escaped quote ended the string, the brackets after it would be counted.
    const Case cases[] = {
        {"at the limit", std::string(limit, '[') + std::string(limit, ']'), false},
        {"one beyond", std::string(limit + 1, '{'), true},
        {"brackets in a string", "[\"" + std::string(limit + 1, '[') + "\"]", false},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(limit + 1, '[') + "\"]", false},
        // Unbalanced closers must not buy room for deeper nesting after them.
        {"closers first", std::string(limit, ']') + std::string(limit + 1, '['), true},
        {"siblings do not add up", "[" + repeat("[],", limit) + "[]]", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Limits::JsonNestsTooDeep(c.text), c.tooDeep) << c.name;
}

}  // namespace
}  // namespace gorge
