#include <gtest/gtest.h>

#include "platform/json.h"

namespace gorge {
namespace {

TEST(JsonRecord, DumpsCompactlyInMemberOrder) {
    Json::Record r;
    r.setString("key2", "curr_stage");
    r.setString("value2", "3");
    EXPECT_EQ(r.dump(), R"({"key2":"curr_stage","value2":"3"})");

    Json::Record mixed;
    mixed.setInteger("b", 2);
    mixed.setNumber("a", 0.5);
    mixed.setBool("c", true);
    mixed.setInteger("b", 7);  // replaced in place
    EXPECT_EQ(mixed.dump(), R"({"b":7,"a":0.5,"c":true})");
}

TEST(JsonRecord, EscapesStringsAndKeepsUtf8) {
    Json::Record r;
    r.setString("v", "a\"b\\c\nd\x01 볼륨");
    EXPECT_EQ(r.dump(), "{\"v\":\"a\\\"b\\\\c\\nd\\u0001 볼륨\"}");
    EXPECT_EQ(Json::Record::parse(r.dump())->getString("v"), "a\"b\\c\nd\x01 볼륨");
}

TEST(JsonRecord, RefusesToDumpTextThatIsNotUtf8) {
    Json::Record r;
    r.setString("v", "\xff\xfe");
    EXPECT_THROW(r.dump(), Json::Error);
}

TEST(JsonRecord, ParsesFlatMembersAndSkipsTheRest) {
    auto r = Json::Record::parse(R"( {"s":"x","i":-3,"big":18446744073709551615,"d":2.5,"t":false,
                                      "n":null,"o":{"s":"inner"},"a":[1],"s2":"y","s":"last"} )");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getString("s"), "last");
    EXPECT_EQ(r->getNumber("i"), -3);
    EXPECT_EQ(r->getNumber("d"), 2.5);
    EXPECT_EQ(r->getNumber("big"), 18446744073709551615.0);
    EXPECT_EQ(r->getBool("t"), false);
    EXPECT_FALSE(r->has("n") || r->has("o") || r->has("a"));
    EXPECT_FALSE(r->getString("i"));  // typed reads do not convert
    EXPECT_FALSE(r->getNumber("s"));
    ASSERT_EQ(r->members().size(), 6u);
    EXPECT_EQ(r->members()[0].first, "s");
}

TEST(JsonRecord, ParseFailsForTextThatIsNotOneObject) {
    for (const char* bad : {"", "[1,2]", "3", "\"s\"", "{\"a\":1", "{\"a\":1} x", "{'a':1}", "{\"a\":\"\xff\"}"}) {
        std::string error;
        EXPECT_FALSE(Json::Record::parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace gorge
