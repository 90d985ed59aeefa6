// The TrueType font opens and covers the printable characters; the bitmap font's description
// names a page that exists, and every printable character has a glyph inside that page.
#include <gtest/gtest.h>

#include <ft2build.h>
#include <map>
#include <sstream>
#include FT_FREETYPE_H

#include "assets/AssetFiles.h"
#include "assets/AssetManifest.h"

namespace {

using namespace assettest;

// Splits one line of the font description at whitespace. `char id=65 x=10` gives tag "char", id
// "65" and x "10"; quotes around a value are taken off, as in file="a.png". Tokens without '=' are
// dropped, and an empty line gives an empty tag, which the caller ignores.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    std::string token;
    in >> token;
    out["tag"] = token;
    while (in >> token) {
        const auto eq = token.find('=');
        if (eq != std::string::npos) {
            std::string value = token.substr(eq + 1);
            if (!value.empty() && value.front() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            out[token.substr(0, eq)] = value;
        }
    }
    return out;
}

TEST(Fonts, TrueTypeFaceCoversPrintableAscii) {
    const std::vector<std::uint8_t> ttf = readAsset(manifest().trueTypeFont);
    ASSERT_FALSE(ttf.empty());
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    // FreeType does not copy the memory, so `ttf` has to stay alive and unchanged until
    // FT_Done_Face.
    ASSERT_EQ(FT_New_Memory_Face(library, ttf.data(), static_cast<FT_Long>(ttf.size()), 0, &face),
              0);
    // Starts after the space (32), which needs no visible glyph. FreeType returns index 0 for a
    // character the font does not map.
    for (FT_ULong c = 33; c <= 126; ++c) {
        EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << "no glyph for " << static_cast<char>(c);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    EXPECT_TRUE(assetFiles().isFileExist("font_licence.txt")) << "the font's licence ships with it";
}

TEST(Fonts, BitmapFontGlyphsLieOnItsPage) {
    const std::vector<std::uint8_t> bytes = readAsset(manifest().bitmapFont);
    ASSERT_FALSE(bytes.empty());
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    Picture page;
    int lineHeight = 0, base = 0;
    std::map<int, std::map<std::string, std::string>> chars;
    // A field absent from a line reads as an empty string, on which std::stoi throws, and that
    // fails the test.
    while (std::getline(in, line)) {
        auto f = fields(line);
        if (f["tag"] == "common") {
            lineHeight = std::stoi(f["lineHeight"]);
            base = std::stoi(f["base"]);
        } else if (f["tag"] == "page") {
            // The page's name is looked up through the search folders like any other asset.
            ASSERT_TRUE(decodePng(readAsset(f["file"]), page)) << "page " << f["file"];
        } else if (f["tag"] == "char") {
            chars[std::stoi(f["id"])] = f;
        }
    }
    EXPECT_GT(lineHeight, 0);
    EXPECT_GT(base, 0);
    // The base is the distance from the top of the line to the baseline, so it cannot exceed the
    // line height.
    EXPECT_LE(base, lineHeight);
    ASSERT_GT(page.width, 0);
    for (int c = 32; c <= 126; ++c) {
        // Stops here when the glyph is absent, because chars[c] below would otherwise insert an
        // empty entry.
        ASSERT_TRUE(chars.count(c)) << "no glyph for " << c;
        auto& f = chars[c];
        const int x = std::stoi(f["x"]), y = std::stoi(f["y"]), w = std::stoi(f["width"]),
                  h = std::stoi(f["height"]);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, page.width) << c;
        EXPECT_LE(y + h, page.height) << c;
        EXPECT_GT(std::stoi(f["xadvance"]), 0) << c;
        // The space may have an empty box, but it still needs the positive advance checked above.
        if (c != ' ') {
            EXPECT_GT(w * h, 0) << c;
        }
    }
}

} // namespace
