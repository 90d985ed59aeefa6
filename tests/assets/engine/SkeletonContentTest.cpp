// The three hero skeletons read by the engine's own skeleton runtime, as the game reads them:
// every animation, slot and attachment name the game uses is there, every picture is on its
// atlas page, animations join where the game plays one after another, and the figures stand
// where the game puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/AssetFiles.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "support/LogCapture.h"

namespace {

using namespace assettest;

// What the game asks of one skeleton.
struct Content {
    std::string stem;
    std::vector<std::string> animations;
    std::vector<std::string> looping; // played looping
    // Each slot the game dresses, with its attachment in the setup pose ("" for none) and the
    // attachments the game may set on it.
    struct SlotUse {
        std::string slot;
        std::string setup;
        std::vector<std::string> attachments;
    };
    std::vector<SlotUse> slots;
    std::vector<std::pair<std::string, std::string>> mixes;
    // The second animation takes over from the first without a cross-fade (or one of a tenth of
    // a second), so the first's last pose must be the second's first.
    std::vector<std::pair<std::string, std::string>> handOvers;
};

const std::vector<Content>& contents() {
    static const std::vector<Content> all = {
        {"skeleton",
         {"Run", "jump-A", "jump-B-toRollingPoseForward", "jump-D-FromRoll-ToLandRoll",
          "jump-D-FromRoll-ToLandRun", "slide-A-toFloor", "slide-B-loop", "crash-A", "crash-B-roll",
          "crash-C-ToRun", "horse_riding_2", "gliding"},
         {"Run", "slide-B-loop", "crash-B-roll", "horse_riding_2", "gliding"},
         {{"torso_base", "torso_base", {"torso_base", "torso_common", "torso_rare", "torso_epic"}},
          {"head_base", "head_base", {"head_base", "head_common", "head_rare", "head_epic"}},
          {"wrist_base", "wrist_base", {"wrist_base", "wrist_common", "wrist_rare", "wrist_epic"}},
          {"wrist_base2", "wrist_base", {"wrist_base", "wrist_common", "wrist_rare", "wrist_epic"}},
          {"foot_base", "foot_base", {"foot_base", "foot_common", "foot_rare", "foot_epic"}},
          {"foot_base2", "foot_base", {"foot_base", "foot_common", "foot_rare", "foot_epic"}}},
         {{"jump-B-toRollingPoseForward", "jump-D-FromRoll-ToLandRoll"},
          {"jump-B-toRollingPoseForward", "jump-D-FromRoll-ToLandRun"},
          {"jump-D-FromRoll-ToLandRun", "Run"},
          {"jump-A", "jump-B-toRollingPoseForward"},
          {"jump-A", "Run"}},
         {{"jump-A", "jump-B-toRollingPoseForward"},
          {"jump-B-toRollingPoseForward", "jump-D-FromRoll-ToLandRoll"},
          {"jump-B-toRollingPoseForward", "jump-D-FromRoll-ToLandRun"},
          {"jump-D-FromRoll-ToLandRoll", "Run"},
          {"jump-D-FromRoll-ToLandRun", "Run"},
          {"Run", "slide-A-toFloor"},
          {"slide-A-toFloor", "slide-B-loop"},
          {"Run", "crash-A"},
          {"crash-A", "crash-B-roll"},
          {"crash-C-ToRun", "Run"}}},
        {"tavelorn_gameplay_push",
         {"pushLoop"},
         {"pushLoop"},
         {{"torso",
           "torso",
           {"torso", "profile_chest_common", "profile_chest_rare", "profile_chest_epic"}},
          {"head", "", {"head_common", "head_rare", "head_epic"}},
          {"DS_lowerArm",
           "lower_arm",
           {"lower_arm", "lower_arm_common", "lower_arm_rare", "lower_arm_epic"}},
          {"US_lowerArm",
           "lower_arm",
           {"lower_arm", "lower_arm_common", "lower_arm_rare", "lower_arm_epic"}},
          {"US_foot", "foot", {"foot", "foot_common", "foot_rare", "foot_epic3"}},
          {"DS_foot", "foot", {"foot", "foot_common2", "foot_rare2", "foot_epic2"}}},
         {},
         {}},
        {"tavelorn_menu",
         {"menu_idle", "menu_itemSwitch"},
         {"menu_idle"},
         {{"chest", "chest_common", {"chest_common", "chest_normal", "chest_rare", "chest_epic"}},
          {"helmet", "", {"helmet_normal", "helmet_rare", "helmet_epic"}},
          {"left_lower_arm",
           "left_lower_arm",
           {"left_lower_arm", "wrist_normal_left", "wrist_rare_left", "wrist_epic_left"}},
          {"right_lower_arm",
           "right_lower_arm",
           {"right_lower_arm", "wrist_normal_right", "wrist_rare_right", "wrist_epic_right"}},
          {"left_foot",
           "left_foot",
           {"left_foot", "foot_normal_left", "foot_rare_left", "foot_epic_left"}},
          {"right_foot",
           "right_foot",
           {"right_foot", "foot_normal_right", "foot_rare_right", "foot_epic_right"}}},
         {{"menu_idle", "menu_itemSwitch"}, {"menu_itemSwitch", "menu_idle"}},
         // The inventory restarts the idle on another track once the switch is over, with no
         // cross-fade between tracks.
         {{"menu_itemSwitch", "menu_idle"}}},
    };
    return all;
}

std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::string folderOf(const std::string& name) {
    const std::string path = assetFiles().fullPathForFilename(name);
    return path.substr(0, path.find_last_of('/') + 1);
}

struct Loaded {
    std::optional<engine::Atlas> atlas;
    std::shared_ptr<const engine::SkeletonData> data;
    std::vector<std::string> log;
};

const Loaded& load(const std::string& stem) {
    static std::map<std::string, Loaded> cache;
    auto found = cache.find(stem);
    if (found != cache.end()) {
        return found->second;
    }
    Loaded loaded;
    testsupport::LogCapture log;
    const std::string atlasFile = stem + ".atlas";
    loaded.atlas =
        engine::AtlasReader::read(text(readAsset(atlasFile)), folderOf(atlasFile), atlasFile);
    if (loaded.atlas) {
        loaded.data = engine::SkeletonJsonReader::read(text(readAsset(stem + ".json")),
                                                       *loaded.atlas, stem + ".json");
    }
    loaded.log = log.lines();
    return cache.emplace(stem, std::move(loaded)).first->second;
}

// The skeleton posed by one animation at a moment, from the setup pose.
engine::Skeleton posed(const std::shared_ptr<const engine::SkeletonData>& data,
                       const std::string& animation, double time, bool loop) {
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    state.setAnimation(0, animation, loop);
    state.update(float(time));
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    return skeleton;
}

// The largest distance between where a bone starts and ends in two poses.
float largestMove(const engine::Skeleton& a, const engine::Skeleton& b) {
    float largest = 0;
    for (size_t i = 0; i < a.getBones().size(); ++i) {
        const engine::Bone& p = a.getBones()[i];
        const engine::Bone& q = b.getBones()[i];
        const float length = a.getData().bones[i].length;
        const engine::Vec2 tipP = p.localToWorld(engine::Vec2(length, 0));
        const engine::Vec2 tipQ = q.localToWorld(engine::Vec2(length, 0));
        largest = std::max({largest, std::hypot(p.worldX - q.worldX, p.worldY - q.worldY),
                            std::hypot(tipP.x - tipQ.x, tipP.y - tipQ.y)});
    }
    return largest;
}

std::string describe(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += "\n  " + line;
    }
    return out;
}

void PrintTo(const Content& content, std::ostream* out) {
    *out << content.stem;
}

// The box round what a posed skeleton draws: every opaque pixel of every quad, mapped onto the
// quad.
struct Extent {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Extent drawnExtent(const engine::Skeleton& skeleton, const Picture& page) {
    std::vector<engine::SkeletonQuad> quads;
    skeleton.buildQuads(quads);
    Extent e;
    for (const engine::SkeletonQuad& q : quads) {
        // Corners bottom-left, bottom-right, top-right, top-left; v grows downwards.
        const float u0 = q.uvs[0].x * page.width, u1 = q.uvs[1].x * page.width;
        const float v0 = q.uvs[2].y * page.height, v1 = q.uvs[0].y * page.height;
        for (int y = int(v0); y < int(v1); ++y) {
            for (int x = int(u0); x < int(u1); ++x) {
                if (page.at(x, y)[3] < 128) {
                    continue;
                }
                const float s = (x + 0.5f - u0) / (u1 - u0);
                const float t = (v1 - (y + 0.5f)) / (v1 - v0);
                const engine::Vec2 p = q.positions[0] + (q.positions[1] - q.positions[0]) * s +
                                       (q.positions[3] - q.positions[0]) * t;
                e.minX = std::min(e.minX, p.x);
                e.maxX = std::max(e.maxX, p.x);
                e.minY = std::min(e.minY, p.y);
                e.maxY = std::max(e.maxY, p.y);
            }
        }
    }
    return e;
}

class SkeletonContentTest : public ::testing::TestWithParam<Content> {};

TEST_P(SkeletonContentTest, ReadsWholeWithEveryPictureOnItsPage) {
    const Content& c = GetParam();
    const Loaded& loaded = load(c.stem);
    ASSERT_TRUE(loaded.data) << c.stem << describe(loaded.log);
    // Nothing skipped, defaulted or left unplayed.
    EXPECT_TRUE(loaded.log.empty()) << c.stem << describe(loaded.log);
    const engine::SkeletonData& data = *loaded.data;
    ASSERT_EQ(data.pages.size(), 1u);
    const engine::AtlasPage& page = data.pages.front();
    Picture picture;
    ASSERT_TRUE(decodePng(readAsset(page.name), picture)) << page.name;
    EXPECT_EQ(picture.width, page.width) << page.name;
    EXPECT_EQ(picture.height, page.height) << page.name;
    for (size_t slot = 0; slot < data.slots.size(); ++slot) {
        for (const auto& [name, attachment] : data.attachments[slot]) {
            EXPECT_GE(attachment.page, 0) << c.stem << ": " << data.slots[slot].name << "/" << name
                                          << " has no picture on the atlas";
        }
    }
}

TEST_P(SkeletonContentTest, HasEveryNameTheGameUses) {
    const Content& c = GetParam();
    const auto& data = load(c.stem).data;
    ASSERT_TRUE(data);
    for (const std::string& name : c.animations) {
        EXPECT_NE(data->findAnimation(name), nullptr) << c.stem << ": no animation " << name;
    }
    for (const Content::SlotUse& use : c.slots) {
        const int slot = data->findSlot(use.slot);
        ASSERT_GE(slot, 0) << c.stem << ": no slot " << use.slot;
        EXPECT_EQ(data->slots[size_t(slot)].attachment, use.setup) << c.stem << ": " << use.slot;
        for (const std::string& attachment : use.attachments) {
            EXPECT_NE(data->findAttachment(slot, attachment), nullptr)
                << c.stem << ": slot " << use.slot << " has no attachment " << attachment;
        }
    }
    engine::AnimationState state(data);
    for (const auto& [from, to] : c.mixes) {
        EXPECT_TRUE(state.setMix(from, to, 0.1f)) << from << " -> " << to;
    }
}

// Long enough to be seen, short enough to keep up with the run; and each one moves.
TEST_P(SkeletonContentTest, AnimationsLastSensiblyAndMove) {
    const Content& c = GetParam();
    const auto& data = load(c.stem).data;
    ASSERT_TRUE(data);
    for (const std::string& name : c.animations) {
        const engine::Animation* animation = data->findAnimation(name);
        ASSERT_NE(animation, nullptr) << name;
        EXPECT_GE(animation->duration, 0.2f) << name;
        EXPECT_LE(animation->duration, 2.5f) << name;
        const engine::Skeleton start = posed(data, name, 0, false);
        float largest = 0;
        for (int i = 1; i <= 8; ++i) {
            largest = std::max(
                largest, largestMove(start, posed(data, name, animation->duration * i / 8, false)));
        }
        EXPECT_GT(largest, 10.0f) << name << " hardly moves";
    }
}

// A looping animation's end meets its start, so the loop shows no jump.
TEST_P(SkeletonContentTest, LoopsJoinUp) {
    const Content& c = GetParam();
    const auto& data = load(c.stem).data;
    ASSERT_TRUE(data);
    for (const std::string& name : c.looping) {
        const engine::Animation* animation = data->findAnimation(name);
        ASSERT_NE(animation, nullptr) << name;
        const engine::Skeleton start = posed(data, name, 0, true);
        const engine::Skeleton end = posed(data, name, animation->duration - 1e-4, true);
        EXPECT_LT(largestMove(start, end), 2.0f) << name;
    }
}

TEST_P(SkeletonContentTest, HandOversJoinUp) {
    const Content& c = GetParam();
    const auto& data = load(c.stem).data;
    ASSERT_TRUE(data);
    for (const auto& [first, second] : c.handOvers) {
        const engine::Animation* animation = data->findAnimation(first);
        ASSERT_NE(animation, nullptr) << first;
        const engine::Skeleton end = posed(data, first, animation->duration, false);
        const engine::Skeleton start = posed(data, second, 0, false);
        EXPECT_LT(largestMove(end, start), 2.0f) << first << " -> " << second;
    }
}

// Pictures of the three qualities of each piece differ as the item icons do: the rare piece is
// the bluest steel, the epic one the most golden.
TEST_P(SkeletonContentTest, QualitiesLookLikeTheirIcons) {
    const Content& c = GetParam();
    const auto& data = load(c.stem).data;
    ASSERT_TRUE(data);
    const engine::AtlasPage& page = data->pages.front();
    Picture picture;
    ASSERT_TRUE(decodePng(readAsset(page.name), picture));
    // Mean colour of a picture's opaque pixels.
    const auto meanOf = [&](const engine::RegionAttachment& a) {
        const int x0 = int(std::lround(a.uvs[3].x * picture.width));
        const int y0 = int(std::lround(a.uvs[3].y * picture.height));
        const int x1 = int(std::lround(a.uvs[1].x * picture.width));
        const int y1 = int(std::lround(a.uvs[1].y * picture.height));
        double sum[3] = {0, 0, 0};
        double count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = picture.at(x, y);
                if (p[3] > 200) {
                    for (int k = 0; k < 3; ++k) {
                        sum[k] += p[k];
                    }
                    ++count;
                }
            }
        }
        return std::vector<double>{sum[0] / count, sum[1] / count, sum[2] / count};
    };
    for (const Content::SlotUse& use : c.slots) {
        const int slot = data->findSlot(use.slot);
        ASSERT_GE(slot, 0);
        // The last three names are the normal, rare and epic pieces.
        const size_t n = use.attachments.size();
        ASSERT_GE(n, 3u);
        std::vector<std::vector<double>> means;
        for (size_t i = n - 3; i < n; ++i) {
            const engine::RegionAttachment* a = data->findAttachment(slot, use.attachments[i]);
            ASSERT_NE(a, nullptr);
            means.push_back(meanOf(*a));
        }
        const auto blue = [](const std::vector<double>& m) { return m[2] - m[0]; };
        const auto gold = [](const std::vector<double>& m) { return m[0] + m[1] - 2 * m[2]; };
        EXPECT_GT(blue(means[1]), blue(means[0]) + 10) << use.slot << ": rare against normal";
        EXPECT_GT(blue(means[1]), blue(means[2]) + 10) << use.slot << ": rare against epic";
        EXPECT_GT(gold(means[2]), gold(means[0]) + 10) << use.slot << ": epic against normal";
        EXPECT_GT(gold(means[2]), gold(means[1]) + 10) << use.slot << ": epic against rare";
    }
}

INSTANTIATE_TEST_SUITE_P(Skeletons, SkeletonContentTest, ::testing::ValuesIn(contents()),
                         [](const auto& testCase) { return testCase.param.stem; });

// The game puts the running figure's origin 1.25 m above the ground at its scale of 0.004
// units per metre, and the push figure at the same point; the inventory stands its figure on
// its shadow at 0.4 points per unit, below the box's top edge.
TEST(SkeletonPlacement, FiguresStandWhereTheGamePutsThem) {
    struct Case {
        const char* stem;
        const char* animation;
        float ground;    // where the soles must be, in skeleton units
        float scale;     // the game's scale: metres or points per unit
        float minHeight; // in metres or points
        float maxHeight;
        float maxWidth;
    };
    const Case cases[] = {
        {"skeleton", "Run", -312.5f, 0.004f, 2.0f, 2.6f, 2.4f},
        {"tavelorn_gameplay_push", "pushLoop", -312.5f, 0.004f, 1.6f, 2.6f, 2.4f},
        {"tavelorn_menu", "menu_idle", 0.0f, 0.4f, 300.0f, 440.0f, 260.0f},
    };
    for (const Case& c : cases) {
        const auto& data = load(c.stem).data;
        ASSERT_TRUE(data) << c.stem;
        Picture page;
        ASSERT_TRUE(decodePng(readAsset(data->pages.front().name), page));
        const Extent box = drawnExtent(posed(data, c.animation, 0, true), page);
        EXPECT_NEAR(box.minY, c.ground, 6.0f) << c.stem << ": the feet are off the ground";
        const float height = (box.maxY - box.minY) * c.scale;
        EXPECT_GE(height, c.minHeight) << c.stem;
        EXPECT_LE(height, c.maxHeight) << c.stem;
        EXPECT_LE((box.maxX - box.minX) * c.scale, c.maxWidth) << c.stem;
    }
}

} // namespace
