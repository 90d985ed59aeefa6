// The generated files read by the engine's own loaders, as the game will read them: models,
// the bitmap font and every property list (sheets and particle files), with nothing logged as
// left out or malformed.
#include <gtest/gtest.h>

#include "assets/AssetFiles.h"
#include "assets/AssetManifest.h"
#include "engine/render/model3d/GltfLoader.h"
#include "engine/render/plist/PlistValue.h"
#include "engine/render/plist/PropertyList.h"
#include "engine/render/text/BMFontConfiguration.h"
#include "support/LogCapture.h"

namespace {

using namespace assettest;

TEST(EngineLoad, ModelsLoadWholeWithTheirAnimations) {
    for (const auto& [name, animations] : manifest().models) {
        // A fresh capture for each model, so that logged lines are blamed on the right file.
        testsupport::LogCapture log;
        const auto model = engine::GltfLoader::load(readAsset(name), name);
        ASSERT_TRUE(model) << name;
        // The message is built only when the check fails, so front() is reached only if there is a
        // line.
        EXPECT_TRUE(log.lines().empty()) << name << ": " << log.lines().front();
        EXPECT_FALSE(model->meshes.empty()) << name;
        EXPECT_FALSE(model->images.empty()) << name;
        std::vector<std::string> found;
        for (const auto& a : model->animations) {
            found.push_back(a.name);
            EXPECT_GT(a.duration, 0.0f) << name << " " << a.name;
        }
        // Compares the lists in order: a missing, extra or reordered animation fails.
        EXPECT_EQ(found, animations) << name;
    }
}

TEST(EngineLoad, BitmapFontParsesWithEveryPrintableGlyph) {
    const std::vector<std::uint8_t> bytes = readAsset(manifest().bitmapFont);
    testsupport::LogCapture log;
    // The view points into bytes, which therefore has to outlive the parse.
    const auto font = engine::BMFontConfiguration::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        manifest().bitmapFont);
    ASSERT_TRUE(font);
    EXPECT_TRUE(log.lines().empty());
    // Space to tilde, the 95 printable ASCII characters.
    for (char32_t c = 32; c <= 126; ++c) {
        EXPECT_TRUE(font->glyph(c)) << static_cast<int>(c);
    }
    // Has to be an ASSERT, because the next line reads the first page.
    ASSERT_EQ(font->pages().size(), 1u);
    EXPECT_TRUE(assetFiles().isFileExist(font->pages()[0]));
}

// Puts the particle files and the frame lists of all sheet sets into one list and parses each.
// EXPECT lets the loop go on after a bad file, so one run names every list that fails.
TEST(EngineLoad, EveryPropertyListParses) {
    std::vector<std::string> lists = manifest().particles;
    for (const auto& [set, sheets] : manifest().sheetSets) {
        lists.insert(lists.end(), sheets.frameLists.begin(), sheets.frameLists.end());
    }
    for (const std::string& name : lists) {
        const std::vector<std::uint8_t> bytes = readAsset(name);
        engine::PlistValue root;
        EXPECT_TRUE(engine::PropertyList::parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), root,
            name))
            << name;
    }
}

} // namespace
