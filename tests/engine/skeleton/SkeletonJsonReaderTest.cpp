/*
 * Feeds skeleton JSON held in string literals to the reader and checks both the data that comes
 * back and the lines logged on the way. Three outcomes are covered: a document read in full, a
 * document refused with null and a reason, and a document kept while its broken or unsupported
 * parts are dropped or defaulted. Curves are mostly checked by evaluating timelines at chosen
 * times, so the reader and the timeline evaluation are tested together. Where a test looks at the
 * log, its LogCapture is created before the read, because the read is what writes the lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkeletonFixtures.h"
#include "support/LogCapture.h"

namespace {

using engine::BoneTimeline;
using engine::SkeletonData;

// Reads a document against the fixture's atlas, so region names in a test's JSON have to be body,
// hand, glove or hat to be found. The name "case.json" is what the log lines are expected to start
// with or quote.
std::shared_ptr<const SkeletonData> readWithFixtureAtlas(const std::string& json) {
    const auto atlas = engine::AtlasReader::read(skeletontest::kAtlas, "", "test.atlas");
    return engine::SkeletonJsonReader::read(json, *atlas, "case.json");
}

// Evaluates the animation's first bone timeline, so an animation passed here should have the
// wanted timeline in front. Channel 0 is x or the rotation and channel 1 is y; other channels
// would read past the array.
float valueAt(const SkeletonData& data, const char* animation, float time, int channel = 0) {
    const engine::Animation* found = data.findAnimation(animation);
    // Two floats are enough for translate and scale; a rotate timeline is read through channel 0.
    // They start at 0, so a failed lookup returns 0 after the expectation has reported it.
    float out[2] = {0, 0};
    // The order matters: each condition guards the next, so a missing animation or an empty
    // timeline list fails the expectation instead of crashing the test run.
    EXPECT_TRUE(found != nullptr && !found->boneTimelines.empty() &&
                found->boneTimelines[0].evaluate(time, out));
    return out[channel];
}

TEST(SkeletonJsonReader, ReadsBonesSlotsSkinAndAnimations) {
    const auto data = skeletontest::loadFixture();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->version, "4.1.17");
    ASSERT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[2].name, "arm");
    // Parents are stored as indices into the bone list: hip is bone 1, so arm, bone 2, points at
    // 1. A parent has to come earlier in the list, which lets one forward pass work out world
    // transforms.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->bones[2].rotation, 90.0f);
    EXPECT_EQ(data->bones[2].length, 10.0f);
    EXPECT_EQ(data->bones[1].scaleX, 1.0f) << "scale defaults to 1";

    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[1].bone, 2);
    EXPECT_EQ(data->slots[1].attachment, "hand");
    // The colour FF000080 ends in alpha 0x80, which is 128 of 255, about 0.502.
    EXPECT_NEAR(data->slots[1].color.a, 128 / 255.0f, 1e-6);

    const engine::RegionAttachment* hat = data->findAttachment(data->findSlot("hat"), "hat_red");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->path, "hat");
    EXPECT_EQ(hat->page, 0);
    // Attachments are looked up per slot: glove exists in the skin, but under the slot hand, so
    // asking for it under hat finds nothing.
    EXPECT_EQ(data->findAttachment(data->findSlot("hat"), "glove"), nullptr);
    ASSERT_EQ(data->pages.size(), 1u);
    EXPECT_EQ(data->pages[0].path, "pics/test.png");

    EXPECT_EQ(data->findAnimation("turn")->duration, 1.0f);
    EXPECT_EQ(data->findAnimation("still")->duration, 0.0f);
    // The second key of swap has a null name in the JSON. It is kept as a key that clears the
    // slot, not dropped as a broken one.
    EXPECT_EQ(data->findAnimation("swap")->attachmentTimelines[0].keys[1].attachment, "");
}

// The same curves and rotations in the forms older editors write.
TEST(SkeletonJsonReader, OlderFilesNormalisedCurvesAngleKeysAndShortWayRotations) {
    // The version 3.8.99 selects the older rules. Curve values run from 0 to 1 across the segment
    // and are shared by both channels, rotation keys use "angle", and skins is an object keyed by
    // skin name where newer files have an array.
    const auto data = readWithFixtureAtlas(R"({
      "skeleton": {"spine": "3.8.99"},
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
      "skins": {"default": {"s": {"a": {"name": "hat", "width": 6, "height": 6}}}},
      "animations": {
        "arrayCurve": {"bones": {"root": {"translate": [
            {"x": 0, "y": 0, "curve": [0.3333333, 0, 0.6666667, 1]}, {"time": 2, "x": 8, "y": 4}]}}},
        "numberCurve": {"bones": {"root": {"rotate": [
            {"angle": 0, "curve": 0.3333333, "c3": 0.6666667}, {"time": 1, "angle": 80}]}}},
        "wrap": {"bones": {"root": {"rotate": [{"angle": 350}, {"time": 1, "angle": 10}]}}}
      }})");
    ASSERT_NE(data, nullptr);
    // Smoothstep at a quarter of the segment: 0.15625 of the rise, on both channels.
    EXPECT_NEAR(valueAt(*data, "arrayCurve", 0.5f, 0), 8 * 0.15625f, 1e-4);
    // The segment lasts 2 seconds, so 0.5 is a quarter of it. Smoothstep gives 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625, so x is 1.25 and y is 0.625.
    EXPECT_NEAR(valueAt(*data, "arrayCurve", 0.5f, 1), 4 * 0.15625f, 1e-4);
    // A numeric "curve" holds the first control time and c3 the second. The omitted c2 and c4 have
    // to default to 0 and 1 for this to be the same smoothstep, giving 80 * 0.15625 = 12.5.
    EXPECT_NEAR(valueAt(*data, "numberCurve", 0.25f), 80 * 0.15625f, 1e-4);
    // 350 -> 10 goes through 0, not back through 180.
    EXPECT_NEAR(valueAt(*data, "wrap", 0.5f), 360.0f, 1e-4);
    EXPECT_EQ(data->findAttachment(0, "a")->path, "hat") << "path defaults to the name";
}

// Counterpart of the wrap case above: the same two keys under version 4.1 are not shortened.
// Halfway from 350 to 10 is then 350 - 170 = 180, where the older rules give 360.
TEST(SkeletonJsonReader, NewerFilesInterpolateRotationValuesAsWritten) {
    const auto data = readWithFixtureAtlas(R"({
      "skeleton": {"spine": "4.1.00"}, "bones": [{"name": "root"}],
      "animations": {"wrap": {"bones": {"root": {"rotate": [
          {"value": 350}, {"time": 1, "value": 10}]}}}}})");
    ASSERT_NE(data, nullptr);
    EXPECT_NEAR(valueAt(*data, "wrap", 0.5f), 180.0f, 1e-4);
}

// One document that has to be refused as a whole, with a fragment of the log line that has to
// explain it.
struct RefusedCase {
    const char* json;
    const char* logged;
};

class SkeletonJsonRefused : public ::testing::TestWithParam<RefusedCase> {};

// The JSON is printed on failure because the generated test names carry just an index.
TEST_P(SkeletonJsonRefused, GivesNullAndSaysWhy) {
    testsupport::LogCapture log;
    EXPECT_EQ(readWithFixtureAtlas(GetParam().json), nullptr);
    EXPECT_TRUE(log.contains(GetParam().logged)) << GetParam().json;
}

// The cases fall into three groups: text that does not parse, JSON whose top level is not an
// object, and objects without a single usable bone. A bone needs a non-empty name to count, and
// slots alone do not make a skeleton.
INSTANTIATE_TEST_SUITE_P(
    Documents, SkeletonJsonRefused,
    ::testing::Values(RefusedCase{"", "case.json: not JSON"},
                      RefusedCase{R"({"bones": [{"name": "root"})", "not JSON"},
                      RefusedCase{"[1, 2]", "the document is not an object"},
                      RefusedCase{R"({"bones": []})", "no usable bone"},
                      RefusedCase{R"({"slots": [{"name": "s", "bone": "root"}]})",
                                  "no usable bone"},
                      RefusedCase{R"({"bones": [{"name": ""}, {"x": 3}]})", "no usable bone"}));

// One document with many independent faults, to show that a bad part costs itself and whatever
// depends on it, but not the rest. The slot t, for example, goes because its bone orphan went, and
// orphan went because its parent does not exist.
TEST(SkeletonJsonReader, BrokenPartsAreSkippedOrDefaultedAndNamed) {
    testsupport::LogCapture log;
    const auto data = readWithFixtureAtlas(R"({
      "skeleton": {"spine": "4.1"},
      "bones": [{"name": "root", "x": "far", "scaleX": 1e300},
                {"name": "orphan", "parent": "nobody"},
                {"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "missing", "color": "zz"},
                {"name": "t", "bone": "orphan"}],
      "skins": [{"name": "default", "attachments": {"s": {
          "a": {"path": "no_such_region", "width": 3, "height": 2},
          "m": {"type": "mesh", "uvs": [], "vertices": []}}}}],
      "animations": {
        "shuffled": {"bones": {"root": {
            "translate": [{"time": 1, "x": 10}, {"time": -1, "x": 99}, {"time": 0, "x": 0}],
            "shear": [{"time": 3, "x": 5}]}},
          "slots": {"s": {"rgba": [{"time": 4, "color": "ffffffff"}]},
                    "ghost": {"attachment": [{"time": 0, "name": "a"}]}},
          "drawOrder": [{"time": 5}]},
        "bad": 7
      }})");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->bones.size(), 1u);
    // The text "far" falls back to the default 0. The 1e300 below is a valid JSON number but too
    // large for a float, so it counts as not finite and scaleX keeps its default 1.
    EXPECT_EQ(data->bones[0].x, 0.0f);
    EXPECT_EQ(data->bones[0].scaleX, 1.0f);
    ASSERT_EQ(data->slots.size(), 1u);
    EXPECT_EQ(data->slots[0].attachment, "") << "an unknown setup attachment starts empty";
    EXPECT_EQ(data->slots[0].color, engine::SkeletonColor());
    const engine::RegionAttachment* a = data->findAttachment(0, "a");
    ASSERT_NE(a, nullptr) << "kept, so that it can still be set";
    // Page -1 marks an attachment whose region is not in the atlas. It keeps its place in the
    // skin, so setting it by name still works even though it has no picture.
    EXPECT_EQ(a->page, -1);
    EXPECT_EQ(data->findAttachment(0, "m"), nullptr);

    const engine::Animation* shuffled = data->findAnimation("shuffled");
    ASSERT_NE(shuffled, nullptr);
    // Just translate becomes a timeline; shear is among the ignored kinds.
    ASSERT_EQ(shuffled->boneTimelines.size(), 1u);
    const auto& keys = shuffled->boneTimelines[0].keys;
    // Of the keys at 1, -1 and 0 the negative one is dropped and the other two are sorted, so the
    // key with x = 10 ends up second.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].time, 0.0f);
    EXPECT_EQ(keys[1].values[0], 10.0f);
    // The latest time comes from drawOrder at 5, after rgba at 4, shear at 3 and the played
    // translate keys at 1.
    EXPECT_EQ(shuffled->duration, 5.0f) << "ignored timelines still count towards the length";
    EXPECT_EQ(data->findAnimation("bad"), nullptr);

    // Key numbers in the messages count from 0 in file order, before sorting: key 1 is the one at
    // time -1. Ignored timeline kinds share one line, in alphabetical order.
    for (const char* fragment :
         {"case.json, bone \"root\": \"x\" is not a finite number",
          "bone \"orphan\": parent \"nobody\" is not an earlier bone", "duplicate name",
          "slot \"t\": bone \"orphan\" is unknown",
          "setup attachment \"missing\" is not in the default skin", "\"color\" is not RRGGBBAA",
          "region \"no_such_region\" is not in the atlas", "keys are not in time order",
          "key 1: \"time\" is not a number of seconds", "slot \"ghost\": no such slot",
          "animation \"bad\": is not an object", "ignored: drawOrder, rgba, shear",
          "skeleton \"case.json\": mesh attachment \"m\" is not supported"}) {
        EXPECT_TRUE(log.contains(fragment)) << fragment;
    }
}

// Features this runtime does not play are named once each, never blamed on the atlas or the
// skin: clipping, sequences (shown at their setup frame) and skins other than the default.
TEST(SkeletonJsonReader, UnsupportedFeaturesAreNamedOncePerFile) {
    // This atlas sets up both ways of finding a sequence frame: blink02 carries the number in its
    // name, while wave carries it in its index.
    const auto atlas = engine::AtlasReader::read(R"(
page.png
size: 64,64
blink02
  bounds: 0, 0, 4, 4
wave
  bounds: 8, 0, 6, 6
  index: 3
hat
  bounds: 16, 0, 6, 6
)",
                                                 "", "features.atlas");
    ASSERT_TRUE(atlas.has_value());
    testsupport::LogCapture log;
    const auto data = engine::SkeletonJsonReader::read(R"({
      "skeleton": {"spine": "4.2.11"},
      "bones": [{"name": "root"}],
      "slots": [{"name": "mask", "bone": "root", "attachment": "clip"},
                {"name": "eye", "bone": "root", "attachment": "blink"},
                {"name": "hand", "bone": "root", "attachment": "wave"},
                {"name": "head", "bone": "root", "attachment": "hat"}],
      "skins": [
        {"name": "default", "attachments": {
          "mask": {"clip": {"type": "clipping", "end": "head", "vertexCount": 3,
                            "vertices": [0, 0, 1, 0, 0, 1]},
                   "clip2": {"type": "clipping", "end": "eye", "vertexCount": 3,
                             "vertices": [0, 0, 1, 0, 0, 1]}},
          "eye": {"blink": {"width": 4, "height": 4,
                            "sequence": {"count": 3, "start": 1, "digits": 2, "setup": 1}}},
          "hand": {"wave": {"width": 6, "height": 6, "sequence": {"count": 4, "start": 3}}},
          "head": {"hat": {"width": 6, "height": 6}}}},
        {"name": "gold", "attachments": {"head": {"crown": {"path": "crown"}}}},
        {"name": "silver", "attachments": {"head": {"tiara": {"path": "tiara"}}}}],
      "animations": {"dress": {"slots": {
          "head": {"attachment": [{"name": "crown"}]},
          "mask": {"attachment": [{"name": "clip2"}]}}}}})",
                                                       *atlas, "features.json");
    ASSERT_NE(data, nullptr);
    for (const char* fragment :
         {"skeleton \"features.json\": clipping attachment \"clip\" is not supported (2 in the "
          "file)",
          "skeleton \"features.json\": sequence attachment \"blink\" is not supported (2 in the "
          "file); sequences show their setup frame",
          "skeleton \"features.json\": skin \"gold\" is not supported (2 in the file); only the "
          "default skin is worn"}) {
        EXPECT_TRUE(log.contains(fragment)) << fragment;
    }
    // The exact count also rules out knock-on complaints: the setup attachment clip and the
    // animation keys for crown and clip2 name things that were left out on purpose, and must not
    // be reported as unknown.
    EXPECT_EQ(log.lines().size(), 3u) << "one line per feature, nothing else";
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("atlas"), std::string::npos) << line;
    }
    // Sequences show their setup frame: by number on the name, or by the region's index.
    const engine::RegionAttachment* blink = data->findAttachment(data->findSlot("eye"), "blink");
    // Start 1 plus setup 1 is frame 2, padded to two digits as blink02. The attachment is still
    // found under its own name, blink, and page 0 shows that the region was found.
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->page, 0);
    EXPECT_EQ(data->slots[size_t(data->findSlot("eye"))].attachment, "blink");
    const engine::RegionAttachment* wave = data->findAttachment(data->findSlot("hand"), "wave");
    // With no setup given the frame is start 3 plus 0. No region is called wave3, so the match is
    // the region wave with index 3.
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->page, 0);
    EXPECT_EQ(data->slots[size_t(data->findSlot("mask"))].attachment, "");
    EXPECT_EQ(data->findAttachment(data->findSlot("head"), "crown"), nullptr);
}

// Translate has two channels and this version stores four numbers for each, so four numbers in
// total are too few. Both animations fall back to a straight line, a quarter of the way to 10
// being 2.5.
TEST(SkeletonJsonReader, MalformedCurvesReadAsLinear) {
    testsupport::LogCapture log;
    const auto data = readWithFixtureAtlas(R"({
      "skeleton": {"spine": "4.0"}, "bones": [{"name": "root"}],
      "animations": {
        "short": {"bones": {"root": {"translate": [
            {"x": 0, "curve": [0.2, 1, 0.8, 2]}, {"time": 1, "x": 10}]}}},
        "word": {"bones": {"root": {"rotate": [{"value": 0, "curve": "bouncy"},
                                                {"time": 1, "value": 10}]}}}}})");
    ASSERT_NE(data, nullptr);
    EXPECT_NEAR(valueAt(*data, "short", 0.25f), 2.5f, 1e-5);
    EXPECT_NEAR(valueAt(*data, "word", 0.25f), 2.5f, 1e-5);
    EXPECT_TRUE(log.contains("malformed curve, using linear"));
    EXPECT_TRUE(log.contains("unknown curve \"bouncy\""));
}

// A control time outside its segment would let the curve run backwards in time and give several
// values for one moment. Here -5 and 9 are clamped to the segment's ends, 0 and 1.
TEST(SkeletonJsonReader, ControlTimesOutsideTheSegmentAreKeptInside) {
    const auto data = readWithFixtureAtlas(R"({
      "skeleton": {"spine": "4.1"}, "bones": [{"name": "root"}],
      "animations": {"wild": {"bones": {"root": {"rotate": [
          {"value": 0, "curve": [-5, 0, 9, 100]}, {"time": 1, "value": 100}]}}}}})");
    ASSERT_NE(data, nullptr);
    const auto& key = data->findAnimation("wild")->boneTimelines[0].keys[0];
    EXPECT_EQ(key.bezier[0].time1, 0.0f);
    EXPECT_EQ(key.bezier[0].time2, 1.0f);
    float previous = -1.0f;
    // The step 0.0625 is exact in binary, so the loop reaches t = 1 itself and checks both ends of
    // the segment.
    for (float t = 0.0f; t <= 1.0f; t += 0.0625f) {
        const float v = valueAt(*data, "wild", t);
        EXPECT_GE(v, previous) << "the curve runs forwards at " << t;
        previous = v;
    }
}

} // namespace
