/*
 * Feeds property list text to the parser and checks the resulting value tree, the conversions
 * between value types and the geometry strings. Documents are mostly built with wrap() and parsed
 * into a PlistValue passed by the caller, which is read by key and index. Failures are judged by
 * the return value, the emptied tree and the captured log line together; the geometry parsers
 * report them through an empty optional.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/plist/PlistValue.h"
#include "engine/render/plist/PropertyList.h"
#include "support/LogCapture.h"

namespace {

using engine::PlistValue;
using engine::PropertyList;

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>";
}

// In the base64 text, AAEC decodes to 0, 1, 2 and /w== to the single byte 255. A missing key reads
// as null, and looking further into that null is allowed and gives zero, so callers can chain
// lookups without testing each level.
TEST(PropertyListTest, ReadsEveryKindOfValue) {
    PlistValue root;
    ASSERT_TRUE(PropertyList::parse(wrap(R"(<dict>
        <key>name</key><string>ash</string>
        <key>count</key><integer>-42</integer>
        <key>speed</key><real>2.5e1</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>bytes</key><data>AAEC/w==</data>
        <key>list</key><array><integer>1</integer><dict><key>x</key><real>1</real></dict></array>
        <key>empty</key><string></string>
    </dict>)"),
                                    root));
    EXPECT_EQ(root["name"].asString(), "ash");
    EXPECT_EQ(root["count"].asInt(), -42);
    EXPECT_FLOAT_EQ(root["speed"].asFloat(), 25.0f);
    EXPECT_TRUE(root["on"].asBool());
    EXPECT_FALSE(root["off"].asBool());
    EXPECT_EQ(root["bytes"].asData(), (PlistValue::Data{0, 1, 2, 255}));
    ASSERT_EQ(root["list"].asArray().size(), 2u);
    EXPECT_EQ(root["list"].asArray()[1]["x"].asInt(), 1);
    EXPECT_EQ(root["empty"].asString(), "");
    EXPECT_TRUE(root["missing"].isNull());
    EXPECT_EQ(root["missing"]["deeper"].asFloat(), 0.0f);
}

// Numbers in strings are cut towards zero, so "12.5" gives 12, and leading spaces are skipped. The
// word "true" counts as true but has no numeric value. Integers saturate: 1 shifted left by 40 is
// 1099511627776 as a double but 2147483647 as an int.
TEST(PropertyListTest, ConversionsOfHandWrittenValues) {
    struct Case {
        PlistValue value;
        double asDouble;
        int asInt;
        bool asBool;
    };
    const Case cases[] = {
        {PlistValue(std::string("12.5")), 12.5, 12, true},
        {PlistValue(std::string("  -3")), -3.0, -3, true},
        {PlistValue(std::string("true")), 0.0, 0, true},
        {PlistValue(std::string("abc")), 0.0, 0, false},
        {PlistValue(int64_t(1) << 40), 1099511627776.0, 2147483647, true},
        {PlistValue(1e300), 1e300, 2147483647, true},
        {PlistValue(true), 1.0, 1, true},
        {PlistValue(), 0.0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble) << c.value.asString();
        EXPECT_EQ(c.value.asInt(), c.asInt) << c.value.asString();
        EXPECT_EQ(c.value.asBool(), c.asBool) << c.value.asString();
    }
    EXPECT_FLOAT_EQ(PlistValue(1e300).asFloat(), 3.4028235e38f) << "saturates, never overflows";
}

TEST(PropertyListTest, MalformedFilesFailWholeWithALogLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    std::string deep;
    // Every array is closed again, so the text is well-formed and can be refused for its depth
    // alone.
    for (int i = 0; i < 80; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 80; ++i) {
        deep += "</array>";
    }
    // The truncated case keeps 60 characters: the declaration with its newline takes 39 and the
    // opening plist tag 21, so the text stops with the root still open.
    const Case cases[] = {
        {"not xml", "frames = 1", "not well-formed"},
        {"truncated", wrap("<dict><key>a</key><string>b</string>").substr(0, 60),
         "not well-formed"},
        {"no plist root", "<dict></dict>", "no <plist> root"},
        {"empty plist", wrap(""), "holds no value"},
        {"key without value", wrap("<dict><key>a</key></dict>"), "without a value"},
        {"value without key", wrap("<dict><string>a</string></dict>"), "where a key"},
        {"unknown element", wrap("<dict><key>a</key><color>1</color></dict>"), "unknown element"},
        {"bad integer", wrap("<integer>12x</integer>"), "bad integer"},
        {"bad real", wrap("<real>nan</real>"), "bad real"},
        {"bad base64", wrap("<data>ab$c</data>"), "bad base64"},
        {"too deep", wrap(deep), "nesting deeper"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a line logged by one case cannot satisfy the next.
        testsupport::LogCapture capture;
        // Starts with a value in it, because a null root would pass the check below even if a
        // failed parse left its output untouched.
        PlistValue root(std::string("stale"));
        EXPECT_FALSE(PropertyList::parse(c.text, root, "case.plist")) << c.name;
        EXPECT_TRUE(root.isNull()) << c.name << ": no partial tree";
        EXPECT_TRUE(capture.contains("case.plist")) << c.name;
        EXPECT_TRUE(capture.contains(c.logged)) << c.name;
    }
}

TEST(PropertyListTest, AMissingFileIsLogged) {
    testsupport::LogCapture capture;
    PlistValue root;
    EXPECT_FALSE(PropertyList::loadFile("/nonexistent/sheet.plist", root));
    EXPECT_TRUE(capture.contains("sheet.plist"));
}

// Spaces around braces, commas and numbers are accepted, but missing parts, trailing text and
// non-finite numbers are not.
TEST(PropertyListTest, GeometryStrings) {
    EXPECT_EQ(PropertyList::parseVec2("{2,-2}"), engine::Vec2(2, -2));
    EXPECT_EQ(PropertyList::parseVec2(" { 1.5 , 3 } "), engine::Vec2(1.5f, 3));
    EXPECT_EQ(PropertyList::parseSize("{1000,640}"), engine::Size(1000, 640));
    EXPECT_EQ(PropertyList::parseRect("{{0,858},{80,110}}"), engine::Rect(0, 858, 80, 110));
    EXPECT_EQ(PropertyList::parseRect("{ {4,5}, {28,26} }"), engine::Rect(4, 5, 28, 26));
    for (const char* bad : {"", "{}", "{1}", "{1,2", "1,2", "{1,2}x", "{a,b}", "{inf,1}",
                            "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2}{3,4}}"}) {
        EXPECT_FALSE(PropertyList::parseRect(bad).has_value()) << bad;
        // Fails only if text starting with two braces is taken for a Vec2. Strings with one brace
        // are not judged here, so trailing text is checked separately after the loop.
        EXPECT_FALSE(PropertyList::parseVec2(bad).has_value() && std::string(bad).find("{{") == 0)
            << bad;
    }
    EXPECT_FALSE(PropertyList::parseVec2("{1,2}x").has_value());
    EXPECT_FALSE(PropertyList::parseVec2("{nan,2}").has_value());
}

} // namespace
