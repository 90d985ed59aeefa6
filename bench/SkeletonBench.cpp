/*
 * Writes a made-up figure as atlas text and skeleton JSON in memory, then times reading the two
 * and animating the result. The texts are tied together by name: the atlas regions are the
 * attachments that the slots and the skin refer to, so their numbering has to change together.
 * Reading starts with the atlas, which the skeleton reader needs. The frame benchmark reads once
 * and then repeats a fixed chain: the animation state poses the skeleton, its world transforms are
 * updated, and quads and then vertices are built from it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace {

// A figure the size of the hero's: 40 bones in limbs of four, a slot with a picture on each,
// 12 two-second animations keying every bone's rotation, position and scale on Bézier curves
// with a key every tenth of a second.
constexpr int BONES = 40;
// The frame benchmark plays anim0, anim1 and anim2 by name, so at least three are needed.
constexpr int ANIMATIONS = 12;

std::string atlasText() {
    std::string text = "hero.png\nsize: 1024,1024\nfilter: Linear,Linear\n";
    for (int i = 0; i < BONES; ++i) {
        // Eight regions to a row, 100 apart: part13 lies at 500, 100. The last, part39, ends at
        // 790, 490, inside the 1024 page.
        text += "part" + std::to_string(i) + "\nxy: " + std::to_string((i % 8) * 100) + ", " +
                std::to_string((i / 8) * 100) + "\nsize: 90, 90\n";
    }
    return text;
}

std::string skeletonText() {
    std::string text = R"({"skeleton": {"spine": "4.1.00"}, "bones": [{"name": "b0"})";
    for (int i = 1; i < BONES; ++i) {
        // Bones 1, 5, 9 and so on start a limb at the root, and the others hang on the bone
        // before: 5 has parent 0, 6 has 5, 8 has 7. A parent is thus always written before its
        // children.
        const int parent = i % 4 == 1 ? 0 : i - 1;
        text += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" +
                std::to_string(parent) + R"(", "x": 30, "rotation": )" + std::to_string(i * 9) +
                "}";
    }
    text += R"(], "slots": [)";
    for (int i = 0; i < BONES; ++i) {
        text += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) +
                R"(", "bone": "b)" + std::to_string(i) + R"(", "attachment": "part)" +
                std::to_string(i) + "\"}";
    }
    text += R"(], "skins": [{"name": "default", "attachments": {)";
    for (int i = 0; i < BONES; ++i) {
        text += std::string(i ? ", " : "") + "\"s" + std::to_string(i) + R"(": {"part)" +
                std::to_string(i) + R"(": {"width": 90, "height": 90}})";
    }
    text += R"(}}], "animations": {)";
    for (int a = 0; a < ANIMATIONS; ++a) {
        text += std::string(a ? ", " : "") + "\"anim" + std::to_string(a) + R"(": {"bones": {)";
        for (int b = 0; b < BONES; ++b) {
            std::string rotate, translate, scale;
            // 21 keys, as both ends count: 0 to 2.0 seconds.
            for (int k = 0; k <= 20; ++k) {
                const std::string time = std::to_string(k * 0.1);
                const std::string sep = k ? ", " : "";
                // Shifted by animation and bone so that their keys differ: k = 4, a = 1, b = 2
                // gives 31 % 30 = 1.
                const std::string v = std::to_string((k * 7 + a + b) % 30);
                // The curve's two control points lie 0.03 and 0.07 seconds after the key, in
                // absolute time, so they stay before the next key at 0.1. The key at 0.4 has them
                // at 0.43 and 0.47.
                rotate += sep + R"({"time": )" + time + R"(, "value": )" + v + R"(, "curve": [)" +
                          std::to_string(k * 0.1 + 0.03) + ", 0, " +
                          std::to_string(k * 0.1 + 0.07) + ", 10]}";
                translate += sep + R"({"time": )" + time + R"(, "x": )" + v + R"(, "y": 1})";
                scale += sep + R"({"time": )" + time + R"(, "x": 1.1, "y": 0.9})";
            }
            text += std::string(b ? ", " : "") + "\"b" + std::to_string(b) + R"(": {"rotate": [)" +
                    rotate + R"(], "translate": [)" + translate + R"(], "scale": [)" + scale + "]}";
        }
        text += "}}";
    }
    text += "}}";
    return text;
}

// Silences the log for as long as the object lives, so it has to be a named local. On leaving, it
// sets an empty sink, whichever one was there before.
struct Quiet {
    Quiet() {
        engine::setLogSink([](const std::string&) {});
    }
    ~Quiet() { engine::setLogSink({}); }
};

void BM_SkeletonRead(benchmark::State& state) {
    Quiet quiet;
    const std::string atlas = atlasText();
    const std::string json = skeletonText();
    for (auto _ : state) {
        const auto parsed = engine::AtlasReader::read(atlas, "", "bench.atlas");
        benchmark::DoNotOptimize(engine::SkeletonJsonReader::read(json, *parsed, "bench.json"));
    }
    // Only the JSON's bytes are counted, although the time covers reading the atlas too.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_SkeletonRead)->Unit(benchmark::kMillisecond);

// One frame of the running hero: two tracks, the lower one cross-fading, then the quads and the
// vertices for the renderer.
void BM_SkeletonFrame(benchmark::State& state) {
    Quiet quiet;
    const auto atlas = engine::AtlasReader::read(atlasText(), "", "bench.atlas");
    const auto data = engine::SkeletonJsonReader::read(skeletonText(), *atlas, "bench.json");
    engine::Skeleton skeleton(data);
    engine::AnimationState animation(data);
    animation.setMix("anim0", "anim1", 0.5f);
    // Quads and mesh live outside the loop, so their storage can be used again from frame to
    // frame.
    std::vector<engine::SkeletonQuad> quads;
    engine::SkeletonMesh mesh;
    int frame = 0;
    for (auto _ : state) {
        // 120 frames of 1/60 second are one full two-second animation. Frame 0 starts anim0, frame
        // 120 anim1, frame 240 anim0 again; the half-second mix is set for the step from anim0 to
        // anim1. Frame 0 also gives both tracks an animation before the first update.
        if (frame % 120 == 0) {
            animation.setAnimation(0, frame % 240 == 0 ? "anim0" : "anim1", true);
            animation.setAnimation(1, "anim2", false);
        }
        ++frame;
        animation.update(1.0f / 60.0f);
        animation.apply(skeleton);
        skeleton.updateWorldTransform();
        skeleton.buildQuads(quads);
        mesh.build(quads, data->pages, engine::Color3B(), 255);
        benchmark::DoNotOptimize(mesh.getVertices().data());
    }
}
BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMicrosecond);

} // namespace
