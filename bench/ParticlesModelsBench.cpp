// A frame of 150 spinning 3-D coins and two particle systems, as a run with a full pool of
// pick-ups draws: CPU time per frame for update plus submission, and draw calls per frame. The
// coins are drawn in the 3-D group (batched, depth tested) or in the 2-D queue (sorted far to
// near every frame, culled), with the recording device (no GPU) and, where Mesa's EGL is
// installed, the OpenGL ES device on the software renderer (its time includes llvmpipe's
// rasterising).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/actions/RepeatForever.h"
#include "engine/base/actions/RotateBy.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/device/gl/EglOffscreenContext.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"

namespace {

// BENCH_ITERATIONS=N runs each benchmark for exactly N frames, so that builds can be compared
// by counting instructions (perf stat) where the machine is too busy for steady timings.
void inFrames(benchmark::internal::Benchmark* benchmark) {
    if (const char* count = std::getenv("BENCH_ITERATIONS")) {
        // The floor of 1 covers a value that atoi reads as 0, such as "abc", or a negative one.
        // Without the variable the library chooses the number of iterations itself.
        benchmark->Iterations(std::max(1, std::atoi(count)));
    }
    benchmark->Unit(benchmark::kMillisecond);
}

constexpr int MODELS = 150;
// With 48 segments a coin has 292 vertices, 2 x 50 for the faces and 48 x 4 for the rim, and 192
// triangles, 96 in the faces and 96 in the rim.
constexpr int SEGMENTS = 48;

// A coin as the asset generator makes it: two faces of 48 segments and a rim, textured.
std::shared_ptr<const engine::ModelData> coinModel() {
    // Built on the first call and shared by every coin after that, so making 150 coins neither
    // rebuilds the mesh nor encodes the picture again.
    static const std::shared_ptr<const engine::ModelData> model = [] {
        auto m = std::make_shared<engine::ModelData>();
        engine::ModelData::Primitive p;
        // Appends one vertex and returns its index. Positions hold three floats a vertex, so after
        // the first call 3 / 3 - 1 gives 0. The three arrays must grow together for one index to
        // fit them all.
        const auto vertex = [&](float x, float y, float z, float nx, float ny, float nz, float u,
                                float v) {
            p.positions.insert(p.positions.end(), {x, y, z});
            p.normals.insert(p.normals.end(), {nx, ny, nz});
            p.texCoords.insert(p.texCoords.end(), {u, v});
            return static_cast<uint32_t>(p.positions.size() / 3 - 1);
        };
        const float pi = 3.14159265f;
        for (float side : {1.0f, -1.0f}) {
            const uint32_t centre = vertex(0, 0, 0.11f * side, 0, 0, side, 0.5f, 0.5f);
            // Runs to SEGMENTS inclusive: the ring's first point is stored again as its 49th, so
            // the closing triangle needs no wrap-around and the texture coordinates stay
            // continuous.
            for (int i = 0; i <= SEGMENTS; ++i) {
                const float a = 2 * pi * static_cast<float>(i) / SEGMENTS;
                vertex(std::cos(a), std::sin(a), 0.11f * side, 0, 0, side, 0.5f + std::cos(a) / 2,
                       0.5f - std::sin(a) / 2);
                if (i > 0) {
                    // The index of the ring vertex just added. On the first face centre is 0, so i
                    // = 1 gives last = 2 and the triangle 0, 1, 2.
                    const uint32_t last = centre + 1 + static_cast<uint32_t>(i);
                    // The face at negative z is seen from the other side, so its order is
                    // reversed. Both faces then run counter-clockwise from outside, which matters
                    // because the scene turns face culling on.
                    if (side > 0) {
                        p.indices.insert(p.indices.end(), {centre, last - 1, last});
                    } else {
                        p.indices.insert(p.indices.end(), {centre, last, last - 1});
                    }
                }
            }
        }
        // The rim has vertices of its own, because its normals point outwards and not along z. Its
        // texture coordinates, 0.9 to 1.0, lie in a corner of the picture outside the disc that
        // the faces use.
        for (int i = 0; i < SEGMENTS; ++i) {
            const float a0 = 2 * pi * static_cast<float>(i) / SEGMENTS;
            const float a1 = 2 * pi * static_cast<float>(i + 1) / SEGMENTS;
            const uint32_t b = vertex(std::cos(a0), std::sin(a0), 0.11f, std::cos(a0), std::sin(a0),
                                      0, 0.9f, 0.9f);
            vertex(std::cos(a0), std::sin(a0), -0.11f, std::cos(a0), std::sin(a0), 0, 0.9f, 1.0f);
            vertex(std::cos(a1), std::sin(a1), 0.11f, std::cos(a1), std::sin(a1), 0, 1.0f, 0.9f);
            vertex(std::cos(a1), std::sin(a1), -0.11f, std::cos(a1), std::sin(a1), 0, 1.0f, 1.0f);
            // The four vertices were added in a row, so b to b + 3 name them: front and back at
            // a0, then front and back at a1. Both triangles are counter-clockwise seen from
            // outside the rim.
            p.indices.insert(p.indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        }
        p.material = 0;
        m->meshes.push_back({"coin", {p}});
        // A single node carries mesh 0; the roots and the order both refer to it by its index, 0.
        m->nodes.resize(1);
        m->nodes[0].mesh = 0;
        m->roots = {0};
        m->order = {0};
        std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i + 2] = 40; // gold
        }
        engine::Image picture;
        picture.initWithRawData(pixels.data(), 64, 64);
        m->images.push_back({picture.encodePng(), "image/png"});
        m->materials.push_back({});
        // Indices link the parts: the primitive names material 0, and that material names image 0,
        // the PNG added above.
        m->materials[0].image = 0;
        return m;
    }();
    return model;
}

// Derives a whole effect from four numbers. For effect(80, 1.2f, 40, 120) the life varies by 0.4,
// the gravity is -40, the start size varies by 40 and the finish size is 240. The particles fade
// out, as the finish colour's alpha is 0.
engine::ParticleConfig effect(int count, float life, float speed, float size) {
    engine::ParticleConfig c;
    c.maxParticles = count;
    c.life = life;
    c.lifeVariance = life / 3;
    c.angle = 90;
    c.angleVariance = 60;
    c.speed = speed;
    c.speedVariance = speed / 3;
    c.gravityY = -speed;
    c.positionVarianceX = 100;
    c.startSize = size;
    c.startSizeVariance = size / 3;
    c.finishSize = size * 2;
    c.rotationEndVariance = 90;
    c.startColor = {0.8f, 0.7f, 0.5f, 0.7f};
    c.finishColor = {0.7f, 0.6f, 0.4f, 0.0f};
    return c;
}

// 150 coins in rows, each turning about y, and two dust effects, seen by a perspective camera.
class CoinsAndDust : public engine::Scene {
public:
    static CoinsAndDust* create(bool twoDQueue) {
        auto* scene = new CoinsAndDust();
        scene->initWith(twoDQueue);
        scene->autorelease();
        return scene;
    }

    void initWith(bool twoDQueue) {
        Scene::init();
        // From z = 20 a vertical angle of 67 degrees shows about 26 units of height and 47 of
        // width at z = 0. The coins' centres span 28 by 14.4 units, so all of them stay in view.
        engine::Camera* world = engine::Camera::createPerspective(67, 16.0f / 9.0f, 1, 1000);
        world->setCameraFlag(engine::CameraFlag::USER2);
        world->setPosition3D(engine::Vec3(0, 0, 20));
        addChild(world);
        // Must match the flag given to the camera above; each coin and dust effect gets this mask
        // so that this camera draws it.
        const auto mask = static_cast<unsigned short>(engine::CameraFlag::USER2);
        for (int i = 0; i < MODELS; ++i) {
            engine::Sprite3D* coin = engine::Sprite3D::createWithModel(coinModel());
            // A coin of radius 1 becomes 1.4 units wide, less than the spacing of 2.0 between
            // columns and 1.6 between rows, so neighbours do not overlap.
            coin->setScale(0.7f);
            // Rows of fifteen.
            const int column = i % 15;
            const int row = i / 15;
            // Centres the grid across x: coin 37 is in column 7 of row 2, which puts it at x = 0,
            // y = -3.8.
            coin->setPosition3D(engine::Vec3(static_cast<float>(column) * 2.0f - 14.0f,
                                             static_cast<float>(row) * 1.6f - 7.0f, 0.0f));
            // Each coin starts 7 degrees further round than the one before, so a frame shows the
            // coins at many angles instead of all face-on or edge-on together.
            coin->setRotation3D(engine::Vec3(0, static_cast<float>(i) * 7.0f, 0));
            coin->setCullFaceEnabled(true);
            // The only setting that differs between the two variants of each benchmark.
            coin->setForce2DQueue(twoDQueue);
            coin->setCameraMask(mask);
            // A full turn every 1.5 seconds, repeated without end, so the coins are still turning
            // however many frames are measured.
            coin->runAction(engine::RepeatForever::create(
                engine::RotateBy::create(1.5f, engine::Vec3(0, 360, 0))));
            addChild(coin);
        }
        for (int k = 0; k < 2; ++k) {
            engine::ParticleSystem* dust = engine::ParticleSystem::createWithConfig(
                k == 0 ? effect(80, 1.2f, 40, 120) : effect(50, 0.6f, 300, 45));
            // Fixed seeds, 1 and 2, give both effects the same random sequence in every run, which
            // keeps the variants comparable.
            dust->setRandomSeed(static_cast<uint32_t>(k + 1));
            // The effects are configured in large units; this scale brings a start size of 120
            // down to 2.4 world units, in proportion to the coins.
            dust->setScale(0.02f);
            dust->setPosition(k == 0 ? -5.0f : 5.0f, -6.0f);
            dust->setCameraMask(mask);
            addChild(dust);
        }
    }
};

// The caller must have given the renderer its device first. The director is reset before the scene
// is made, so nothing from an earlier benchmark is still running.
void runFrames(benchmark::State& state, bool twoDQueue) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setSceneRenderer(engine::Renderer::getInstance());
    director->runWithScene(CoinsAndDust::create(twoDQueue));
    // The first frames pay for entering and for filling the particle systems.
    for (int warm = 0; warm < 120; ++warm) {
        director->mainLoop();
    }
    size_t drawCalls = 0;
    size_t vertices = 0;
    size_t frames = 0;
    for (auto _ : state) {
        director->mainLoop();
        // Holds the figures of the frame just drawn, so it is read after mainLoop and added up
        // here.
        const engine::RenderStats& stats = engine::Renderer::getInstance()->getLastFrameStats();
        drawCalls += stats.drawCalls;
        vertices += stats.vertices;
        ++frames;
    }
    // Averages over the measured frames only; the warm-up frames are not counted.
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(drawCalls) / static_cast<double>(frames);
    state.counters["vertices_per_frame"] =
        static_cast<double>(vertices) / static_cast<double>(frames);
    state.counters["models"] = MODELS;
    // Ends the scene before the caller goes on to replace the renderer's device.
    director->reset();
}

void quiet() {
    static const bool silenced = [] {
        // Setting BENCH_LOG to any value, even an empty one, keeps the log. The choice is made
        // once, on the first call, and holds for the process.
        if (std::getenv("BENCH_LOG") == nullptr) {
            engine::setLogSink([](const std::string&) {});
        }
        return true;
    }();
    (void)silenced;
}

void BM_ModelsAndParticlesRecording(benchmark::State& state) {
    quiet();
    auto device = std::make_unique<engine::RecordingDevice>(1280, 720);
    // Has to come before the move below, which leaves the local pointer null.
    device->setRecordDraws(false);
    engine::Renderer::getInstance()->setDevice(std::move(device));
    runFrames(state, state.range(0) != 0);
}
BENCHMARK(BM_ModelsAndParticlesRecording)->ArgName("two_d_queue")->Arg(0)->Arg(1)->Apply(inFrames);

void BM_ModelsAndParticlesOffscreenGL(benchmark::State& state) {
    quiet();
    // Made once and kept for the process. If creation fails the pointer stays null, and the later
    // variant is skipped too without another try.
    static std::unique_ptr<engine::EglOffscreenContext> context =
        engine::EglOffscreenContext::create(1280, 720);
    if (!context) {
        state.SkipWithError("no offscreen OpenGL ES (Mesa EGL) here");
        return;
    }
    // OpenGL ES calls act on the thread's current context, so this comes before the device is
    // created and used.
    context->makeCurrent();
    engine::Renderer::getInstance()->setDevice(context->createDevice());
    runFrames(state, state.range(0) != 0);
    // Takes the GL device out of the renderer while its context still exists, so later benchmarks
    // do not start with it.
    engine::Renderer::getInstance()->setDevice(std::make_unique<engine::RecordingDevice>());
}
BENCHMARK(BM_ModelsAndParticlesOffscreenGL)
    ->ArgName("two_d_queue")
    ->Arg(0)
    ->Arg(1)
    ->Apply(inFrames);

} // namespace
