// Both sprite-sheet sets: every frame the game names is in each set exactly once, at the same
// size, inside its texture and overlapping no other frame; textures keep to the set's size limit.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <rapidjson/document.h>
#include <set>
#include <sstream>

#include "assets/AssetFiles.h"
#include "assets/AssetManifest.h"
#include "assets/Plist.h"

namespace {

using namespace assettest;

// The rectangle as the sheet's list gives it, in pixels. In readSet the same type also serves for
// the placed area, where w and h are swapped for a rotated frame.
struct FrameRect {
    std::string list;
    int x, y, w, h;
};

// What readSet gathers from a whole set: frames keyed by name across its lists, and every defect
// as a line of text, so one run can show them all.
struct SheetSetContents {
    std::map<std::string, FrameRect> frames;
    std::vector<std::string> problems;
};

// Walks the set's lists, decoding each one's texture and checking its frames against that. A list
// that can't be read, or whose texture can't, is noted and skipped, so its frames then also count
// as missing from the set. Nothing is asserted here: callers that want the defects reported must
// look at problems.
SheetSetContents readSet(const AssetManifest::SheetSet& set) {
    SheetSetContents out;
    for (const std::string& list : set.frameLists) {
        const auto plist = Plist::parse(readAsset(list));
        if (!plist) {
            out.problems.push_back(list + ": missing or not a property list");
            continue;
        }
        const auto textureName = plist->string({"metadata", "textureFileName"});
        const auto sizeText = plist->string({"metadata", "size"});
        double tw = 0, th = 0;
        if (!textureName || !sizeText || !parsePair(*sizeText, tw, th)) {
            out.problems.push_back(list + ": metadata without texture name or size");
            continue;
        }
        Picture texture;
        if (!decodePng(readAsset(*textureName), texture)) {
            out.problems.push_back(list + ": texture " + *textureName + " missing or unreadable");
            continue;
        }
        // A wrong size is noted without skipping the list. The checks below go by the decoded
        // texture, not by the metadata.
        if (texture.width != static_cast<int>(tw) || texture.height != static_cast<int>(th)) {
            out.problems.push_back(list + ": metadata size differs from the texture");
        }
        if (texture.width > set.maxSize || texture.height > set.maxSize) {
            out.problems.push_back(*textureName + " is larger than " + std::to_string(set.maxSize));
        }
        // Starts afresh for each list, because two frames can only collide within one texture,
        // whereas out.frames spans the set to catch repeated names.
        std::vector<FrameRect> placed;
        for (const std::string& name : plist->keys({"frames"})) {
            const auto rectText = plist->string({"frames", name, "frame"});
            double x, y, w, h;
            if (!rectText || !parseRect(*rectText, x, y, w, h)) {
                out.problems.push_back(list + ": " + name + " has no frame rectangle");
                continue;
            }
            const FrameRect r{list, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                              static_cast<int>(h)};
            // A list without the rotated key is taken as unrotated.
            const bool rotated = plist->boolean({"frames", name, "rotated"}).value_or(false);
            // The list gives a frame's upright size, but a rotated one lies on its side in the
            // texture. A 40 by 100 frame marked rotated covers 100 by 40 pixels there, so the
            // bounds, overlap and transparency checks use pw and ph.
            const int pw = rotated ? r.h : r.w, ph = rotated ? r.w : r.h;
            if (r.x < 0 || r.y < 0 || r.x + pw > texture.width || r.y + ph > texture.height) {
                out.problems.push_back(list + ": " + name + " lies outside its texture");
            }
            for (const FrameRect& other : placed) {
                // Edges are half-open, so frames may touch. With one covering x 0 to 50 and the
                // next starting at x = 50, the test 50 < 0 + 50 is false and no overlap is
                // reported.
                if (r.x < other.x + other.w && other.x < r.x + pw && r.y < other.y + other.h &&
                    other.y < r.y + ph) {
                    out.problems.push_back(list + ": " + name + " overlaps another frame");
                }
            }
            // A frame that is all transparent is a drawing that went wrong.
            bool visible = false;
            // Stops at the first pixel with any alpha. A frame that runs past the right or bottom
            // edge is not scanned at all, so it is reported as empty as well as outside.
            for (int yy = r.y; yy < r.y + ph && !visible && r.x + pw <= texture.width &&
                               r.y + ph <= texture.height;
                 ++yy) {
                for (int xx = r.x; xx < r.x + pw && !visible; ++xx) {
                    visible = texture.at(xx, yy)[3] > 0;
                }
            }
            if (!visible) {
                out.problems.push_back(list + ": " + name + " is empty");
            }
            // Stores the area covered in the texture, while out.frames below keeps r with its
            // upright size. That lets the two sets be compared even if a frame is rotated in only
            // one of them.
            placed.push_back({list, r.x, r.y, pw, ph});
            // emplace leaves the first definition in place, so a repeated name adds a problem but
            // doesn't change the stored rectangle.
            if (!out.frames.emplace(name, r).second) {
                out.problems.push_back(name + " is defined twice in the set");
            }
        }
    }
    return out;
}

class SheetSetTest : public ::testing::TestWithParam<std::string> {};

// Duplicates, overlaps and bad textures arrive through problems; only missing names need a check
// of their own. A frame that the manifest doesn't name passes.
TEST_P(SheetSetTest, HoldsEveryFrameOnceInsideItsTexture) {
    const auto& set = manifest().sheetSets.at(GetParam());
    const SheetSetContents contents = readSet(set);
    for (const std::string& p : contents.problems) {
        ADD_FAILURE() << p;
    }
    for (const std::string& frame : manifest().frames) {
        EXPECT_TRUE(contents.frames.count(frame))
            << frame << " is missing from the " << GetParam() << " set";
    }
}

// Goes by the manifest's own texture list, whereas readSet reaches textures through the name in
// each frame list.
TEST_P(SheetSetTest, LoadsEveryTextureItRegisters) {
    for (const std::string& texture : manifest().sheetSets.at(GetParam()).textures) {
        Picture picture;
        EXPECT_TRUE(decodePng(readAsset(texture), picture)) << texture;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSets, SheetSetTest, ::testing::Values("large", "small"));

// The first loop compares sizes and finds names that only the large set has; the second needs to
// look only for names missing the other way. Defects found while reading are left to SheetSetTest.
TEST(SheetSets, DefineTheSameFramesAtTheSameSizes) {
    const SheetSetContents large = readSet(manifest().sheetSets.at("large"));
    const SheetSetContents small = readSet(manifest().sheetSets.at("small"));
    for (const auto& [name, r] : large.frames) {
        const auto it = small.frames.find(name);
        if (it == small.frames.end()) {
            ADD_FAILURE() << name << " is only in the large set";
            continue;
        }
        EXPECT_EQ(r.w, it->second.w) << name;
        EXPECT_EQ(r.h, it->second.h) << name;
    }
    for (const auto& [name, r] : small.frames) {
        EXPECT_TRUE(large.frames.count(name)) << name << " is only in the small set";
    }
}

// Reading the large set is enough, since the test above holds both sets to the same names.
TEST(SheetSets, KeepSeparatePicturesOutOfTheSheets) {
    const SheetSetContents large = readSet(manifest().sheetSets.at("large"));
    for (const std::string& picture : manifest().pictures) {
        EXPECT_FALSE(large.frames.count(picture)) << picture << " must be a file of its own";
    }
}

TEST(SheetSets, ObstaclePicturesHaveTheSizesTheScenesExpect) {
    // The scenes are authored against a table of picture sizes: a picture of another size would
    // no longer cover its body.
    std::ifstream in(TAVELORN_ASSET_SIZES);
    // Without the table there is nothing to compare with, so the test is skipped, not failed.
    if (!in) {
        GTEST_SKIP() << "no obstacle picture table yet";
    }
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    ASSERT_FALSE(doc.HasParseError());
    const SheetSetContents large = readSet(manifest().sheetSets.at("large"));
    int checked = 0;
    for (const char* section : {"images", "other"}) {
        if (!doc.HasMember(section)) {
            continue;
        }
        for (const auto& e : doc[section].GetArray()) {
            // An entry's key wins over its file name. Either may end in .png, which is cut off so
            // that "crate.png" and "crate" give the same stem.
            std::string stem = e.HasMember("key") ? e["key"].GetString() : e["file"].GetString();
            if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) {
                stem.resize(stem.size() - 4);
            }
            const int w = e["width"].GetInt(), h = e["height"].GetInt();
            // Keys with variants name stone_large_1.png and so on.
            for (const auto& [name, rect] : large.frames) {
                const bool same = name == stem + ".png";
                // Only digits may stand between the underscore and the extension. For stem
                // stone_large (11 characters) and stone_large_1.png (17), the search starts at 12
                // and stops at the dot at 13, which equals 17 - 4. With stem stone it stops at the
                // "l" at 6, so that longer name is not taken for a variant.
                const bool variant =
                    name.rfind(stem + "_", 0) == 0 &&
                    name.find_first_not_of("0123456789", stem.size() + 1) == name.size() - 4;
                if (same || variant) {
                    EXPECT_EQ(rect.w, w) << name;
                    EXPECT_EQ(rect.h, h) << name;
                    ++checked;
                }
            }
        }
    }
    // Counts each matched frame, so the test can't pass merely because the table's names no longer
    // match the sheet.
    EXPECT_GT(checked, 20);
}

} // namespace
