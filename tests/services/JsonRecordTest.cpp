/*
 * Exercises Json::Record in both directions: setters build a record that dump() writes as compact
 * text, and parse() turns text into an optional record, or into no record plus an error message.
 * Text that is not UTF-8 is refused on both paths.
 */
#include <gtest/gtest.h>

#include "platform/json.h"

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
    // Setting a known name changes the value but keeps its place, so b stays ahead of a.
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
    EXPECT_EQ(r->GetNumber("big"), 18446744073709551615.0);
    EXPECT_EQ(r->GetBool("t"), false);
    EXPECT_FALSE(r->has("n") || r->has("o") || r->has("a"));
    EXPECT_FALSE(r->GetString("i"));  // typed reads do not convert
    EXPECT_FALSE(r->GetNumber("s"));
    // The six are s, i, big, d, t and s2: null, object and array members are dropped, and the
    // second s overwrites the first while keeping position 0.
    ASSERT_EQ(r->members().size(), 6u);
    EXPECT_EQ(r->members()[0].first, "s");
}

TEST(JsonRecord, ParseFailsForTextThatIsNotOneObject) {
    for (const char* bad : {"", "[1,2]", "3", "\"s\"", "{\"a\":1", "{\"a\":1} x", "{'a':1}", "{\"a\":\"\xff\"}"}) {
        // Declared inside the loop, so each bad text has to fill it afresh.
        std::string error;
        EXPECT_FALSE(Json::Record::parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace gorge
