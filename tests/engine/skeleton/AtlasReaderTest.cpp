/*
 * Feeds atlas texts to AtlasReader::read and checks the pages and regions that come back. Two
 * tests take well-formed texts in an older and a newer form, and a table of broken texts follows.
 * A fault costs the region or page it is in, and the result has no value once no page is left. The
 * fault cases therefore check both what remains and what was logged.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkeletonFixtures.h"
#include "engine/skeleton/AtlasReader.h"
#include "support/LogCapture.h"

namespace {

// The folder comes without a slash and the reader adds one; the next test passes a folder that
// ends in a slash and expects no second one.
TEST(AtlasReader, OlderFormPagesAndRegions) {
    const auto atlas = engine::AtlasReader::read(skeletontest::kAtlas, "pics", "test.atlas");
    ASSERT_TRUE(atlas.has_value());
    ASSERT_EQ(atlas->getPages().size(), 1u);
    const engine::AtlasPage& page = atlas->getPages()[0];
    EXPECT_EQ(page.name, "test.png");
    EXPECT_EQ(page.path, "pics/test.png");
    EXPECT_EQ(page.width, 64);
    EXPECT_EQ(page.height, 64);
    EXPECT_TRUE(page.linearFilter);
    EXPECT_FALSE(page.premultipliedAlpha);

    ASSERT_EQ(atlas->getRegions().size(), 4u);
    const engine::AtlasRegion* glove = atlas->findRegion("glove");
    ASSERT_NE(glove, nullptr);
    EXPECT_TRUE(glove->rotate);
    EXPECT_EQ(glove->x, 30);
    EXPECT_EQ(glove->width, 4);
    EXPECT_EQ(glove->height, 2);
    EXPECT_EQ(glove->originalWidth, 8);
    EXPECT_EQ(glove->offsetX, 2);
    EXPECT_EQ(glove->offsetY, 1);
    EXPECT_EQ(glove->index, -1);
    EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

// The text mixes what must be accepted: a blank first line, both line endings, and a colon with or
// without a space after it. A blank line ends a page, so second.png becomes page 1. bounds holds
// x, y, width and height, and offsets ends with the original size, here 5 by 6 for a packed 3 by
// 4.
TEST(AtlasReader, NewerFormWithSeveralPages) {
    const auto atlas = engine::AtlasReader::read("\r\nfirst.png\r\nsize:32,16\r\nfilter:Nearest,"
                                                 "Nearest\r\npma:true\r\nr1\r\nbounds:1,2,3,4\r\n"
                                                 "offsets:1,1,5,6\r\nrotate:90\r\n\r\n"
                                                 "second.png\nsize: 8, 8\nr2\nbounds: 0, 0, 8, 8\n",
                                                 "dir/", "new.atlas");
    ASSERT_TRUE(atlas.has_value());
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_EQ(atlas->getPages()[0].path, "dir/first.png");
    EXPECT_FALSE(atlas->getPages()[0].linearFilter);
    EXPECT_TRUE(atlas->getPages()[0].premultipliedAlpha);
    const engine::AtlasRegion* r1 = atlas->findRegion("r1");
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->page, 0);
    EXPECT_EQ(r1->x, 1);
    EXPECT_EQ(r1->y, 2);
    EXPECT_EQ(r1->width, 3);
    EXPECT_EQ(r1->height, 4);
    EXPECT_EQ(r1->originalWidth, 5);
    EXPECT_EQ(r1->originalHeight, 6);
    EXPECT_TRUE(r1->rotate);
    const engine::AtlasRegion* r2 = atlas->findRegion("r2");
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->page, 1);
    EXPECT_EQ(r2->originalWidth, 8) << "without offsets the original is the packed size";
}

// pages and regions count what survives. 0 pages stands for a result without a value, and regions
// is then not looked at. logged is a part of the message.
struct FaultCase {
    const char* text;
    size_t pages;
    size_t regions;
    const char* logged;
};

class AtlasFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(AtlasFaults, DropWhatIsBrokenAndSaySo) {
    testsupport::LogCapture log;
    const FaultCase& c = GetParam();
    const auto atlas = engine::AtlasReader::read(c.text, "", "bad.atlas");
    if (c.pages == 0) {
        EXPECT_FALSE(atlas.has_value());
    } else {
        ASSERT_TRUE(atlas.has_value());
        EXPECT_EQ(atlas->getPages().size(), c.pages);
        EXPECT_EQ(atlas->getRegions().size(), c.regions);
    }
    EXPECT_TRUE(log.contains(c.logged)) << c.text;
}

// Some cases sit at a limit: x 2 plus width 3 is 5 and leaves a page 4 wide, while the region ok
// fills all 4 and stays. xy takes exactly two numbers, neither below zero. 99999999999 does not
// fit a 32-bit int. In the third text p.png takes r with it, yet q.png and its region still load,
// so reading goes on after a fault.
INSTANTIATE_TEST_SUITE_P(
    Texts, AtlasFaults,
    ::testing::Values(
        FaultCase{"", 0, 0, "bad.atlas: no usable page"},
        FaultCase{"p.png\nsize: 0, 4\nr\nxy: 0, 0\nsize: 1, 1\n", 0, 0,
                  "page \"p.png\" has no usable size"},
        FaultCase{"p.png\nr\nxy: 0,0\nsize: 1,1\n\nq.png\nsize: 4,4\ns\nxy: 0,0\nsize: 1,1\n", 1, 1,
                  "line 1: page \"p.png\" has no usable size, dropped with its regions"},
        FaultCase{"size: 4,4\np.png\nsize: 4,4\n", 1, 0, "line 1: \"size: 4,4\" where a page"},
        FaultCase{"p.png\nsize: 4,4\nr\nxy: 0,0\n", 1, 0, "region \"r\" has no size"},
        FaultCase{"p.png\nsize: 4,4\nr\nxy: 2,0\nsize: 3,1\nok\nxy: 0,0\nsize: 4,4\n", 1, 1,
                  "region \"r\" has a rectangle outside its page"},
        FaultCase{"p.png\nsize: 4,4\nr\nrotate: true\nxy: 0,0\nsize: 1,5\n", 1, 0,
                  "outside its page"},
        FaultCase{"p.png\nsize: 4,4\nr\nxy: 0,zero\nsize: 1,1\n", 1, 0, "malformed xy"},
        FaultCase{"p.png\nsize: 4,4\nr\nxy: 0\nsize: 1,1\n", 1, 0, "malformed xy"},
        FaultCase{"p.png\nsize: 4,4\nr\nxy: 0,0,0\nsize: 1,1\n", 1, 0, "malformed xy"},
        FaultCase{"p.png\nsize: 4,4\nr\nxy: -1,0\nsize: 1,1\n", 1, 0, "a negative coordinate"},
        FaultCase{"p.png\nsize: 99999999999,4\n", 0, 0, "no usable size"},
        FaultCase{"p.png\nsize: 4,4\nr\nrotate: 45\nxy: 0,0\nsize: 1,1\n", 1, 0,
                  "malformed rotate"}));

} // namespace
