// The desktop entry point: reads the command line and starts the game in a window or headless.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/LaunchOptions.h"
#include "app/LoadingScene.h"
#include "app/SceneTable.h"
#include "app/shared/AssetFolders.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/SessionDriver.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "modules/SandboxCourse.h"
#include "modules/SystemWorker.h"
#include "progression/MissionLoader.h"
#include "progression/Network.h"
#include "stage/GameLayer.h"
#include "stage/RunRecord.h"
#include "ui/dialogs/RewardVideoOverlay.h"

namespace {

// Ten seconds of game time when a headless run is not told how long to go on.
constexpr long default_headless_frames = 600;
// The built-in player ends its session itself; this only stops one that never ends.
constexpr long autoplay_frame_limit = 60L * 60 * 30;
constexpr int loading_hold_frames = 30;

void seedEverySource(uint32_t seed) {
    engine::Random::seed(seed);
    srand48(static_cast<long>(seed)); // NOLINT(concurrency-mt-unsafe): before any thread starts
    // Missions otherwise reseed lrand48 from the clock, which would make runs differ.
    tavelorn::missions::MissionLoader::setReseedFromClock(false);
}

engine::PlatformOptions platformOptions(const tavelorn::LaunchOptions& options) {
    engine::PlatformOptions platform;
    platform.width = options.windowWidth;
    platform.height = options.windowHeight;
    platform.fullscreen = options.fullscreen;
    platform.title = "Tavelorn";
    platform.frames = options.frames.value_or(
        options.autoplay ? autoplay_frame_limit
                         : (options.headless ? default_headless_frames : -1));
    platform.screenshotFile = options.screenshotFile;
    platform.screenshotFrame = options.screenshotFrame;
    platform.recordFile = options.recordFile;
    platform.replayFile = options.replayFile;
    for (const tavelorn::LaunchOptions::Tap& tap : options.taps) {
        platform.taps.push_back({static_cast<float>(tap.x), static_cast<float>(tap.y), tap.frame});
    }
    return platform;
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    auto options = tavelorn::LaunchOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "tavelorn: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(tavelorn::LaunchOptions::usage("tavelorn").c_str(), stdout);
        return 0;
    }
    if (!options->dataDir.empty()) {
        engine::FileUtils::getInstance().setWritablePath(options->dataDir);
    }
    if (options->seed) {
        seedEverySource(*options->seed);
    }
    if (!options->timeServer.empty()) {
        tavelorn::Network::setTimeServer(options->timeServer);
    }
    if (!options->startScene.empty()) {
        tavelorn::LoadingScene::setStartScene(options->startScene);
    }
    tavelorn::GameLayer::setPhysicsOverlay(options->physicsOverlay);
    copperleaf::modules::SystemWorker::setProducerDelay(
        std::chrono::milliseconds(options->producerDelayMs));
    if (!options->sandbox.empty()) {
        copperleaf::modules::SystemWorker::setSandbox(
            copperleaf::modules::SandboxCourse::fromName(options->sandbox)
                .value_or(copperleaf::modules::SandboxCourse{}));
    }
    if (options->headless) {
        // Half a second of splash, then the loading is waited for: the same frames every time.
        tavelorn::LoadingScene::setHoldFrames(loading_hold_frames);
    }
    tavelorn::AssetFolders::install(tavelorn::AssetFolders::findRoot());
    if (options->headless) {
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Silent);
    } else {
        // In a window the rewarded video is an overlay of its own; headless it completes at once.
        tavelorn::RewardVideoOverlay::install();
    }

    int status = 0;
    {
        tavelorn::AppDelegate app;
        tavelorn::AutoPlayer player;
        // The hash is for the headless summary and the trace; a window's frames skip it.
        tavelorn::SessionDriver session(options->autoplay ? &player : nullptr,
                                        options->hashTraceFile, options->headless);
        if (!session.isReady()) {
            return 2;
        }
        auto platform = platformOptions(*options);
        platform.frameInput = &session;
        // The run's figures for the summary; it listens on the Director, so it goes first.
        auto record = std::make_unique<tavelorn::RunRecord>();
        status = options->headless ? engine::HeadlessPlatform::run(app, platform)
                                   : engine::SdlPlatform::run(app, platform);
        session.finish();
        if (options->headless) {
            auto* director = engine::Director::getInstance();
            const std::string scene = tavelorn::SceneTable::nameOf(director->getRunningScene());
            const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - started)
                                    .count();
            record->look(director->getRunningScene());
            const std::string run = record->hasRun() ? "," + record->json() : "";
            std::printf("{\"frames\":%u,\"seed\":%s,\"scene\":\"%s\",\"status\":%d,"
                        "\"hash\":\"%s\",\"wallMs\":%lld,\"peakRssKb\":%ld%s}\n",
                        director->getTotalFrames(),
                        options->seed ? std::to_string(*options->seed).c_str() : "null",
                        scene.c_str(), status, session.getSessionHashText().c_str(),
                        static_cast<long long>(wallMs), peakRssKb(), run.c_str());
        }
        record.reset();
        engine::Director::getInstance()->reset();
    }
    // The game's store is never destroyed: closing commits what was set since the last flush.
    engine::KeyValueStore::getInstance().close();
    return status;
}
