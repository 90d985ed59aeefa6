/*
 * Feeds sprite sheets to the shared frame cache and checks which frames it keeps, which it refuses
 * and what it logs. Most sheets are built as plist text by sheet() and format2Frame(), then parsed
 * and handed over by add() with a ready 64 x 32 texture, so no picture file is needed. The tests
 * of loading from files write sheets and pictures to the fixture's folder instead. The cache is a
 * singleton, so every test starts by emptying it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/plist/PlistValue.h"
#include "engine/render/plist/PropertyList.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/TextureCache.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrameCache;
using engine::Vec2;

// Wraps frame entries into a whole plist. Without a texture name the textureFileName key is left
// out altogether, which is how the tests reach the fallback to a picture named like the sheet. The
// text is inserted unescaped, so it must already be valid XML.
std::string sheet(int format, const std::string& frames, const std::string& texture = "") {
    std::string metadata = "<key>format</key><integer>" + std::to_string(format) + "</integer>";
    if (!texture.empty()) {
        metadata += "<key>textureFileName</key><string>" + texture + "</string>";
    }
    return "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// Builds one frame entry in the key names of format 2. The geometry stays plain text and is not
// checked, which lets a test pass a malformed rectangle such as {{0,0},{4}}.
std::string format2Frame(const std::string& name, const std::string& frame, bool rotated,
                         const std::string& offset, const std::string& sourceSize) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key><" +
           (rotated ? "true" : "false") + "/><key>sourceSize</key><string>" + sourceSize +
           "</string></dict>";
}

class SpriteFrameCacheTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Frames left by an earlier test would otherwise distort the counts and name lookups.
        cache().removeSpriteFrames();
        // The size matters: 64 x 32 is the limit that the off-sheet cases exceed and the divisor
        // in the texture coordinate checks.
        texture_ = engine::RefPtr<engine::Texture2D>(solidTexture(64, 32, engine::Color4B()));
    }
    void TearDown() override {
        // Released here because the member itself lives until the fixture object is destroyed,
        // which is after the base class has torn down.
        texture_.reset();
        SceneFixture::TearDown();
    }
    static SpriteFrameCache& cache() { return SpriteFrameCache::getInstance(); }

    // Returns false both when the text does not parse and when the cache refuses the sheet. The
    // name stands in for a file name: it appears in log messages and is what
    // isSpriteFramesWithFileLoaded() is asked about.
    bool add(const std::string& text, const std::string& name = "sheet.plist") {
        engine::PlistValue root;
        if (!engine::PropertyList::parse(text, root, name)) {
            return false;
        }
        return cache().addSpriteFramesWithDictionary(root, texture_.get(), name);
    }

    engine::RefPtr<engine::Texture2D> texture_;
};

TEST_F(SpriteFrameCacheTest, Format2FramesKeepRectRotationOffsetAndOriginalSize) {
    ASSERT_TRUE(add(
        sheet(2, format2Frame("plain.png", "{{0,0},{10,20}}", false, "{0,0}", "{10,20}") +
                     format2Frame("turned.png", "{{20,0},{30,8}}", true, "{2,-2}", "{32,32}"))));
    engine::SpriteFrame* plain = cache().getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 10, 20));
    EXPECT_FALSE(plain->isRotated());
    engine::SpriteFrame* turned = cache().getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getOffset(), Vec2(2, -2));
    EXPECT_EQ(turned->getOriginalSize(), Size(32, 32));
    EXPECT_EQ(plain->getTexture(), texture_.get());
}

TEST_F(SpriteFrameCacheTest, Format3FramesAndAliases) {
    // Format 3 holds the same facts under other keys, and its original size comes from
    // spriteSourceSize, 12 x 6 here, not from the trimmed spriteSize.
    const std::string frame =
        "<key>stone.png</key><dict><key>textureRect</key><string>{{1,2},{8,4}}</string>"
        "<key>spriteSize</key><string>{8,4}</string><key>spriteOffset</key><string>{1,0}</string>"
        "<key>spriteSourceSize</key><string>{12,6}</string><key>textureRotated</key><false/>"
        "<key>aliases</key><array><string>rock.png</string></array></dict>";
    ASSERT_TRUE(add(sheet(3, frame)));
    engine::SpriteFrame* stone = cache().getSpriteFrameByName("stone.png");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->getRect(), Rect(1, 2, 8, 4));
    EXPECT_EQ(stone->getOriginalSize(), Size(12, 6));
    // An alias leads to the very same frame object, not to a copy of it.
    EXPECT_EQ(cache().getSpriteFrameByName("rock.png"), stone);
}

TEST_F(SpriteFrameCacheTest, BadFramesAreSkippedAndNamedTheRestAdded) {
    testsupport::LogCapture capture;
    // Each bad frame breaks one rule. off-sheet ends at 60 + 10 = 70, past the width of 64.
    // rotated-off would fit upright, but turned it is 40 high on a sheet of 32. garbled has a size
    // of one number, and negative starts left of the sheet. One good frame is enough for the sheet
    // to count as added.
    ASSERT_TRUE(add(
        sheet(2, format2Frame("good.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}") +
                     format2Frame("off-sheet.png", "{{60,0},{10,10}}", false, "{0,0}", "{10,10}") +
                     format2Frame("rotated-off.png", "{{0,0},{40,10}}", true, "{0,0}", "{40,10}") +
                     format2Frame("garbled.png", "{{0,0},{4}}", false, "{0,0}", "{4,4}") +
                     format2Frame("negative.png", "{{-1,0},{4,4}}", false, "{0,0}", "{4,4}"))));
    EXPECT_EQ(cache().getSpriteFrameCount(), 1u);
    for (const char* bad : {"off-sheet.png", "rotated-off.png", "garbled.png", "negative.png"}) {
        EXPECT_TRUE(capture.contains(bad)) << bad;
    }
    EXPECT_TRUE(capture.contains("sheet.plist"));
}

TEST_F(SpriteFrameCacheTest, SheetsWithoutFramesOrOfUnknownFormatsAreRefused) {
    testsupport::LogCapture capture;
    EXPECT_FALSE(add("<plist><dict><key>metadata</key><dict/></dict></plist>"));
    // The frame itself is sound, so the refusal can only come from the format number.
    EXPECT_FALSE(add(sheet(7, format2Frame("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"))));
    // An empty frames dictionary is refused as well, unlike a sheet in which at least one frame is
    // usable.
    EXPECT_FALSE(add(sheet(2, "")));
    EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
    EXPECT_EQ(cache().getSpriteFrameByName("a.png"), nullptr);
    EXPECT_TRUE(capture.contains("no frame named \"a.png\""));
}

// Without metadata every frame used to be read as format 0 and refused one by one.
TEST_F(SpriteFrameCacheTest, ASheetOfAFormWeDoNotReadIsNamedOnceAndLoadsNothing) {
    // These frames are well formed, and real.plist loads both of them below, so in the other cases
    // only the absent metadata can be the cause.
    const std::string frames = format2Frame("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}") +
                               format2Frame("b.png", "{{4,0},{4,4}}", false, "{0,0}", "{4,4}");
    // Put together by hand because sheet() always writes a metadata block.
    const std::string bare =
        "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames + "</dict></dict></plist>";
    const std::string sheets = folder().path();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files.writeStringToFile(bare, sheets + "/bare.plist"));
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    engine::Image picture;
    ASSERT_TRUE(picture.initWithRawData(pixels.data(), 16, 16));
    // The picture lies beside the sheet under the matching name, where the fallback would find it.
    // The last check therefore shows that the sheet was refused before any texture was loaded, not
    // that the file was absent.
    ASSERT_TRUE(picture.saveToFile(sheets + "/bare.png"));

    struct Case {
        const char* name;
        std::function<bool()> load;
    };
    // The readable sheet comes last, because its two frames stay in the cache and would spoil the
    // zero counts of the other cases.
    const Case cases[] = {
        {"dictionary.plist", [&] { return add(bare, "dictionary.plist"); }},
        {"bare.plist", [&] { return cache().addSpriteFramesWithFile(sheets + "/bare.plist"); }},
        {"real.plist", [&] { return add(sheet(2, frames), "real.plist"); }},
    };
    for (const Case& c : cases) {
        const bool readable = std::string(c.name) == "real.plist";
        // A new capture for each case keeps its line count free of messages from the cases before
        // it.
        testsupport::LogCapture capture;
        EXPECT_EQ(c.load(), readable) << c.name;
        if (readable) {
            EXPECT_EQ(cache().getSpriteFrameCount(), 2u);
            continue;
        }
        EXPECT_EQ(cache().getSpriteFrameCount(), 0u) << c.name;
        ASSERT_EQ(capture.lines().size(), 1u) << c.name << ": said once";
        EXPECT_TRUE(capture.contains("is not a sheet form we read")) << c.name;
        EXPECT_TRUE(capture.contains(c.name)) << c.name;
    }
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey(sheets + "/bare.png"), nullptr)
        << "no texture loaded for an unreadable sheet";
}

TEST_F(SpriteFrameCacheTest, ALaterSheetReplacesFramesOfTheSameName) {
    ASSERT_TRUE(add(sheet(2, format2Frame("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}")),
                    "first.plist"));
    ASSERT_TRUE(add(sheet(2, format2Frame("a.png", "{{8,0},{4,4}}", false, "{0,0}", "{4,4}")),
                    "second.plist"));
    // The x of 8 belongs to the second sheet; the first had the frame at 0.
    EXPECT_EQ(cache().getSpriteFrameByName("a.png")->getRect().origin, Vec2(8, 0));
    EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded("second.plist"));
}

TEST_F(SpriteFrameCacheTest, SpritesFromTrimmedAndRotatedFramesAreLaidOutUpright) {
    // A 32 x 32 picture trimmed to 28 x 26 at (4, 5): offset {2,-2}; stored turned on the sheet.
    ASSERT_TRUE(
        add(sheet(2, format2Frame("trim.png", "{{0,0},{28,26}}", true, "{2,-2}", "{32,32}"))));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32));
    // The trimmed size is centred in the 32 x 32 picture and then shifted: (32 - 28) / 2 + 2 = 4
    // across and (32 - 26) / 2 - 2 = 1 up.
    const engine::VertexQuad& q = sprite->getQuad();
    // The trimmed rectangle sits centred plus the offset: x from 4 to 32, y from 1 to 27.
    EXPECT_FLOAT_EQ(q.bl.position.x, 4.0f);
    EXPECT_FLOAT_EQ(q.bl.position.y, 1.0f);
    EXPECT_FLOAT_EQ(q.tr.position.x, 32.0f);
    EXPECT_FLOAT_EQ(q.tr.position.y, 27.0f);
    // Stored 26 wide and 28 high on the 64 x 32 texture: the picture's top-left corner is the
    // stored region's top-right one.
    EXPECT_FLOAT_EQ(q.tl.texCoord.u, 26.0f / 64.0f);
    EXPECT_FLOAT_EQ(q.tl.texCoord.v, 0.0f);
    EXPECT_FLOAT_EQ(q.br.texCoord.u, 0.0f);
    EXPECT_FLOAT_EQ(q.br.texCoord.v, 28.0f / 32.0f);
    // The bottom-left corner gets the stored region's top-left one, so the picture's left edge
    // runs along the top of that region. A frame stored upright would change v along this edge
    // instead of u.
    EXPECT_FLOAT_EQ(q.bl.texCoord.u, 0.0f);
    EXPECT_FLOAT_EQ(q.bl.texCoord.v, 0.0f);

    // Mirrored, the offset of 2 counts as -2, so the left edge is at 2 - 2 = 0. The top-left
    // corner now takes the texture point that belonged to the top-right one.
    sprite->setFlippedX(true);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.position.x, 0.0f) << "the offset mirrors too";
    EXPECT_FLOAT_EQ(sprite->getQuad().tl.texCoord.u, 26.0f / 64.0f);
    EXPECT_FLOAT_EQ(sprite->getQuad().tl.texCoord.v, 28.0f / 32.0f);
    EXPECT_TRUE(engine::Sprite::createWithSpriteFrameName("missing.png") == nullptr);
}

TEST_F(SpriteFrameCacheTest, SheetFilesFindTheirTextureBesideThem) {
    const std::filesystem::path& sheets = folder().path();
    engine::Image picture;
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    ASSERT_TRUE(picture.initWithRawData(pixels.data(), 16, 16));
    ASSERT_TRUE(picture.saveToFile(sheets / "pages.png"));
    const std::string frames = format2Frame("f.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}");
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The three sheets differ only in how they name their picture: directly, not at all, and by a
    // path that leads out of the sheet's own folder.
    ASSERT_TRUE(files.writeStringToFile(sheet(2, frames, "pages.png"), sheets / "named.plist"));
    ASSERT_TRUE(files.writeStringToFile(sheet(2, frames), sheets / "pages.plist"));
    ASSERT_TRUE(files.writeStringToFile(sheet(2, frames, "../pages.png"), sheets / "evil.plist"));

    EXPECT_TRUE(cache().addSpriteFramesWithFile(sheets / "named.plist"));
    EXPECT_TRUE(cache().addSpriteFramesWithFile(sheets / "pages.plist")) << "same name, .png";
    testsupport::LogCapture capture;
    // The path with ../ is turned down with a message, and the sheet adds nothing.
    EXPECT_FALSE(cache().addSpriteFramesWithFile(sheets / "evil.plist"));
    EXPECT_TRUE(capture.contains("refused"));
    // A width of 16 proves that the texture came from pages.png, as the fixture's own is 64 wide.
    // Read after the refusal, it also shows that the frame loaded earlier is still in place.
    EXPECT_EQ(cache().getSpriteFrameByName("f.png")->getTexture()->getPixelsWide(), 16);
}

} // namespace
