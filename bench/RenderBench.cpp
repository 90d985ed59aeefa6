// A frame of 500 sprites from one sheet, each turning every frame, as the scenery of a run
// draws: CPU time per frame for update plus submission, and draw calls per frame. With the
// recording device (no GPU) and, where Mesa's EGL is installed, the OpenGL ES device on the
// software renderer (there the time includes llvmpipe's rasterising).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/device/gl/EglOffscreenContext.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Texture2D.h"

namespace {

constexpr int SPRITES = 500;
constexpr int FRAMES_ON_SHEET = 16;

// A 512 x 512 sheet of 16 frames of 128 x 128, registered as sheet frames.
void registerSheet() {
    std::vector<uint8_t> pixels(512 * 512 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(i / 4 % 512 / 2);
        pixels[i + 1] = static_cast<uint8_t>(i / 4 / 512 / 2);
        pixels[i + 2] = 90;
        pixels[i + 3] = 255;
    }
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), 512, 512);
    for (int f = 0; f < FRAMES_ON_SHEET; ++f) {
        const engine::Rect rect(static_cast<float>(f % 4 * 128), static_cast<float>(f / 4 * 128),
                                128, 128);
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture, rect),
            "bench_" + std::to_string(f) + ".png");
    }
    texture->release();
}

// The scene: 500 sprites seen by a perspective world camera, as the scenery is.
class SpinningSprites : public engine::Scene {
public:
    static SpinningSprites* create() {
        auto* scene = new SpinningSprites();
        scene->init();
        scene->autorelease();
        return scene;
    }
    bool init() override {
        Scene::init();
        engine::Camera* world = engine::Camera::createPerspective(67, 16.0f / 9.0f, 10, 10000);
        world->setCameraFlag(engine::CameraFlag::USER2);
        world->setPosition3D(engine::Vec3(0, 0, 15));
        addChild(world);
        for (int i = 0; i < SPRITES; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(
                "bench_" + std::to_string(i % FRAMES_ON_SHEET) + ".png");
            sprite->setScale(0.03f);
            sprite->setPosition3D(engine::Vec3(static_cast<float>(i % 25) - 12.0f,
                                               static_cast<float>(i / 25) * 0.5f - 5.0f,
                                               -static_cast<float>(i % 7) * 0.1f));
            sprite->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER2));
            addChild(sprite);
            sprites_.push_back(sprite);
        }
        scheduleUpdate();
        return true;
    }
    void update(float dt) override {
        for (engine::Sprite* sprite : sprites_) {
            sprite->setRotation(sprite->getRotation() + 90.0f * dt);
        }
    }

private:
    std::vector<engine::Sprite*> sprites_;
};

void runFrames(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setSceneRenderer(engine::Renderer::getInstance());
    director->runWithScene(SpinningSprites::create());
    director->mainLoop(); // the first frame pays for the scene's entering
    size_t drawCalls = 0;
    size_t frames = 0;
    for (auto _ : state) {
        director->mainLoop();
        drawCalls += engine::Renderer::getInstance()->getLastFrameStats().drawCalls;
        ++frames;
    }
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(drawCalls) / static_cast<double>(frames);
    state.counters["sprites"] = SPRITES;
    director->reset();
}

void BM_SpriteFrameRecording(benchmark::State& state) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    auto device = std::make_unique<engine::RecordingDevice>(1280, 720);
    device->setRecordDraws(false);
    engine::Renderer::getInstance()->setDevice(std::move(device));
    if (engine::SpriteFrameCache::getInstance().getSpriteFrameCount() == 0) {
        registerSheet();
    }
    runFrames(state);
}
BENCHMARK(BM_SpriteFrameRecording)->Unit(benchmark::kMillisecond);

void BM_SpriteFrameOffscreenGL(benchmark::State& state) {
    static std::unique_ptr<engine::EglOffscreenContext> context =
        engine::EglOffscreenContext::create(1280, 720);
    if (!context) {
        state.SkipWithError("no offscreen OpenGL ES (Mesa EGL) here");
        return;
    }
    context->makeCurrent();
    engine::Renderer::getInstance()->setDevice(context->createDevice());
    if (engine::SpriteFrameCache::getInstance().getSpriteFrameCount() == 0) {
        registerSheet();
    }
    runFrames(state);
    engine::Renderer::getInstance()->setDevice(std::make_unique<engine::RecordingDevice>());
}
BENCHMARK(BM_SpriteFrameOffscreenGL)->Unit(benchmark::kMillisecond);

} // namespace
