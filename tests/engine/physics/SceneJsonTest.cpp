/*
 * Checks the helpers that read floats, vectors, point lists and custom properties from parsed
 * scene JSON. Each test parses a short text and compares what the helpers return, including the
 * fallbacks for missing or unsuitable values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include <json/reader.h>

#include "engine/physics/SceneJson.h"

namespace {

Json::Value parse(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    // GoogleTest's fatal assertions cannot be used in a function that returns a value, so a parse
    // error is recorded and the test goes on.
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

} // namespace

TEST(SceneJsonTest, FloatsAreNumbersOrHexBits) {
    struct Case {
        const char* json;
        float expected;
    };
    const Case cases[] = {
        {R"({"v": 0.25})", 0.25f},
        {R"({"v": 3})", 3.0f},
        {R"({"v": "3F000000"})", 0.5f},
        {R"({"v": "bf800000"})", -1.0f},
        {R"({"v": "3f80000"})", 7.0f}, // seven digits: not a float, the fallback
        {R"({"v": "3G000000"})", 7.0f},
        {R"({"v": true})", 7.0f},
        {R"({})", 7.0f},
    };
    for (const Case& c : cases) {
        // The fallback 7 differs from each properly read value, so it shows clearly which inputs
        // were refused.
        EXPECT_EQ(engine::scenejson::getFloat(parse(c.json), "v", 7.0f), c.expected) << c.json;
    }
    float nan = 0.0f;
    ASSERT_TRUE(engine::scenejson::readFloat(Json::Value("7FC00000"), nan));
    // NaN is unequal even to itself, so it cannot join the table above. The reader accepts it;
    // refusing such values is left to the caller.
    EXPECT_TRUE(std::isnan(nan));
}

TEST(SceneJsonTest, VectorsAndVectorArrays) {
    const Json::Value v = parse(R"({"a": {"x": 1, "y": "40000000"}, "zero": 0, "bad": "x",
        "list": {"x": [1, 2, 3], "y": [4, 5, 6, 7]}, "short": {"x": [1, 2], "y": [1]},
        "junk": {"x": [1, "q"], "y": [1, 2]}})");
    EXPECT_EQ(engine::scenejson::getVec2(v, "a"), b2Vec2(1.0f, 2.0f));
    // The number 0 is a valid zero vector and so wins over the fallback, whereas the string below
    // does not.
    EXPECT_EQ(engine::scenejson::getVec2(v, "zero", b2Vec2(5, 5)), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(engine::scenejson::getVec2(v, "bad", b2Vec2(5, 5)), b2Vec2(5.0f, 5.0f));

    std::vector<b2Vec2> points;
    ASSERT_TRUE(engine::scenejson::getVec2Array(v, "list", points));
    // The x list sets the count: the fourth y is ignored, while too few y values, as in "short",
    // are an error.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2], b2Vec2(3.0f, 6.0f));
    // A missing list counts as success, and the points left from the call above must be cleared.
    EXPECT_TRUE(engine::scenejson::getVec2Array(v, "missing", points));
    EXPECT_TRUE(points.empty());
    EXPECT_FALSE(engine::scenejson::getVec2Array(v, "short", points));
    EXPECT_FALSE(engine::scenejson::getVec2Array(v, "junk", points));
}

TEST(SceneJsonTest, WrongKindsGiveTheFallbackWithoutThrowing) {
    const Json::Value v = parse(R"({"i": 1e30, "s": 5, "b": "yes", "o": [1]})");
    // 1e30 is a number but does not fit an int.
    EXPECT_EQ(engine::scenejson::getInt(v, "i", -1), -1);
    EXPECT_EQ(engine::scenejson::getString(v, "s", "d"), "d");
    EXPECT_TRUE(engine::scenejson::getBool(v, "b", true));
    EXPECT_EQ(engine::scenejson::getFloat(v, "o", 2.0f), 2.0f);
    EXPECT_EQ(engine::scenejson::getFloat(Json::Value(7), "x", 2.0f), 2.0f);
    EXPECT_EQ(engine::scenejson::member(Json::Value("text"), "x"), nullptr);
}

TEST(SceneJsonTest, CustomPropertiesOfEveryKindLastOneWins) {
    const Json::Value v = parse(R"({"customProperties": [
        {"name": "n", "int": 3}, {"name": "f", "float": "3F000000"}, {"name": "s", "string": "x"},
        {"name": "b", "bool": true}, {"name": "v", "vec2": {"x": 1, "y": 2}},
        {"name": "c", "color": [10, 20, 30, 40]}, {"name": "n", "int": 5},
        {"name": "n", "string": "not an int"}, {"int": 9}, {"name": "empty"}]})");
    const engine::CustomProperties p = engine::scenejson::getCustomProperties(v);
    // Ten entries less the one without a name and the one without a value; repeated names are all
    // kept.
    EXPECT_EQ(p.all().size(), 8u);
    // The last entry of the requested type wins, so the later string "n" does not hide the int 5.
    EXPECT_EQ(p.getInt("n"), 5);
    EXPECT_EQ(p.getString("n"), "not an int");
    EXPECT_EQ(p.getFloat("f"), 0.5f);
    EXPECT_EQ(p.getString("s"), "x");
    EXPECT_EQ(p.getBool("b"), true);
    EXPECT_EQ(p.getVec2("v"), b2Vec2(1.0f, 2.0f));
    EXPECT_EQ(p.getColor("c"), (engine::CustomColor{10, 20, 30, 40}));
    EXPECT_FALSE(p.getInt("f").has_value());
    // The search looks at each entry, so the earlier 3 is still found, but the type must match as
    // well as the value.
    EXPECT_TRUE(p.contains("n", 3));
    EXPECT_FALSE(p.contains("n", 3.0f));
}
