// A frame of 500 sprites from one sheet, each turning every frame, as the scenery of a run
// draws: CPU time per frame for update plus submission, and draw calls per frame. With the
// recording device (no GPU) and, where Mesa's EGL is installed, the OpenGL ES device on the
// software renderer, each frame waited for, beside SDL2's own OpenGL ES 2 renderer drawing the
// same sprites on the same Mesa (SDL's offscreen video driver): compare the _MainThread CPU
// times (the game's thread, with Mesa's work done there) and the _AllThreads ones (with
// llvmpipe's rasteriser threads).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// BENCH_ITERATIONS=N runs each benchmark for exactly N frames, so that builds can be compared
// by counting instructions (perf stat) where the machine is too busy for steady timings.
void inFrames(benchmark::internal::Benchmark* benchmark) {
    if (const char* count = std::getenv("BENCH_ITERATIONS")) {
        benchmark->Iterations(std::max(1, std::atoi(count)));
    }
    benchmark->Unit(benchmark::kMillisecond);
}

constexpr int SPRITES = 500;
constexpr int FRAMES_ON_SHEET = 16;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// The world camera: where it stands and how wide it sees.
constexpr float CAMERA_Z = 15.0f;
constexpr float FIELD_OF_VIEW = 67.0f;
constexpr float SPRITE_SCALE = 0.03f;

// A 512 x 512 sheet of 16 frames of 128 x 128.
std::vector<uint8_t> sheetPixels() {
    std::vector<uint8_t> pixels(512 * 512 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(i / 4 % 512 / 2);
        pixels[i + 1] = static_cast<uint8_t>(i / 4 / 512 / 2);
        pixels[i + 2] = 90;
        pixels[i + 3] = 255;
    }
    return pixels;
}

engine::Vec3 spritePosition(int i) {
    const int row = i / 25;
    return engine::Vec3(static_cast<float>(i % 25) - 12.0f, static_cast<float>(row) * 0.5f - 5.0f,
                        -static_cast<float>(i % 7) * 0.1f);
}

// Registers the sheet's frames for the engine's sprites.
void registerSheet() {
    const std::vector<uint8_t> pixels = sheetPixels();
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), 512, 512);
    for (int f = 0; f < FRAMES_ON_SHEET; ++f) {
        // Four frames a row.
        const int column = f % 4;
        const int row = f / 4;
        const engine::Rect rect(static_cast<float>(column * 128), static_cast<float>(row * 128),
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
        engine::Camera* world =
            engine::Camera::createPerspective(FIELD_OF_VIEW, 16.0f / 9.0f, 10, 10000);
        world->setCameraFlag(engine::CameraFlag::USER2);
        world->setPosition3D(engine::Vec3(0, 0, CAMERA_Z));
        addChild(world);
        for (int i = 0; i < SPRITES; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(
                "bench_" + std::to_string(i % FRAMES_ON_SHEET) + ".png");
            sprite->setScale(SPRITE_SCALE);
            sprite->setPosition3D(spritePosition(i));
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
    engine::RenderDevice* device = engine::Renderer::getInstance()->getDevice();
    device->finish();
    size_t drawCalls = 0;
    size_t frames = 0;
    for (auto _ : state) {
        director->mainLoop();
        device->finish();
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
BENCHMARK(BM_SpriteFrameRecording)->Apply(inFrames);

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
BENCHMARK(BM_SpriteFrameOffscreenGL)->Name("BM_SpriteFrameOffscreenGL_MainThread")->Apply(inFrames);
BENCHMARK(BM_SpriteFrameOffscreenGL)
    ->Name("BM_SpriteFrameOffscreenGL_AllThreads")
    ->MeasureProcessCPUTime()
    ->Apply(inFrames);

// SDL2's renderer on its OpenGL ES 2 driver, in a hidden window of SDL's offscreen video
// driver (EGL on Mesa): made once, kept for the process.
struct SdlRenderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Texture* sheet = nullptr;
    void (*finish)() = nullptr;
    std::string whyNot;
};

SdlRenderer& sdlRenderer() {
    static SdlRenderer* made = [] {
        auto* sdl = new SdlRenderer();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // A render driver asked for by name turns batching off unless it is asked for too.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            sdl->whyNot = SDL_GetError();
            return sdl;
        }
        // The same RGBA target as the engine's offscreen surface and the game's window: without
        // alpha, blending would skip a channel.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        sdl->window =
            SDL_CreateWindow("bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        sdl->renderer = sdl->window == nullptr
                            ? nullptr
                            : SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_ACCELERATED);
        if (sdl->renderer == nullptr) {
            sdl->whyNot = SDL_GetError();
            return sdl;
        }
        sdl->context = SDL_GL_GetCurrentContext();
        sdl->finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        const std::vector<uint8_t> pixels = sheetPixels();
        sdl->sheet = SDL_CreateTexture(sdl->renderer, SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, 512, 512);
        if (sdl->sheet == nullptr || sdl->finish == nullptr ||
            SDL_UpdateTexture(sdl->sheet, nullptr, pixels.data(), 512 * 4) != 0) {
            sdl->whyNot = SDL_GetError();
            sdl->renderer = nullptr;
            return sdl;
        }
        SDL_SetTextureBlendMode(sdl->sheet, SDL_BLENDMODE_BLEND);
        return sdl;
    }();
    return *made;
}

// The same sprites as SpinningSprites: where the world camera puts them in the window, at the
// same sizes and angles.
void BM_SpriteFrameSdlRenderer(benchmark::State& state) {
    SdlRenderer& sdl = sdlRenderer();
    if (sdl.renderer == nullptr) {
        state.SkipWithError(("no SDL OpenGL ES 2 renderer here: " + sdl.whyNot).c_str());
        return;
    }
    // The engine's benchmarks made their own context current since.
    SDL_GL_MakeCurrent(sdl.window, nullptr);
    SDL_GL_MakeCurrent(sdl.window, sdl.context);
    const float pixelsPerUnitAtZero =
        HEIGHT / 2.0f / std::tan(FIELD_OF_VIEW / 2.0f * 3.14159265f / 180.0f);
    std::vector<SDL_FRect> places(SPRITES);
    std::vector<SDL_Rect> frames(SPRITES);
    std::vector<double> angles(SPRITES, 0.0);
    for (int i = 0; i < SPRITES; ++i) {
        const engine::Vec3 p = spritePosition(i);
        const float scale = pixelsPerUnitAtZero / (CAMERA_Z - p.z);
        const float side = 128.0f * SPRITE_SCALE * scale;
        places[i] = {WIDTH / 2.0f + p.x * scale - side / 2, HEIGHT / 2.0f - p.y * scale - side / 2,
                     side, side};
        const int f = i % FRAMES_ON_SHEET;
        frames[i] = {f % 4 * 128, f / 4 * 128, 128, 128};
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl.renderer);
        for (int i = 0; i < SPRITES; ++i) {
            angles[i] += 90.0 / 60.0;
            SDL_RenderCopyExF(sdl.renderer, sdl.sheet, &frames[i], &places[i], angles[i], nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(sdl.renderer);
        sdl.finish();
    }
    state.counters["sprites"] = SPRITES;
}
BENCHMARK(BM_SpriteFrameSdlRenderer)->Name("BM_SpriteFrameSdlRenderer_MainThread")->Apply(inFrames);
BENCHMARK(BM_SpriteFrameSdlRenderer)
    ->Name("BM_SpriteFrameSdlRenderer_AllThreads")
    ->MeasureProcessCPUTime()
    ->Apply(inFrames);

} // namespace
