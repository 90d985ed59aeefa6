// The desktop entry point: reads the command line and starts the Director.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Scene.h"

namespace {

// Ten seconds of game time when a headless run is not told how long to go on.
constexpr long default_headless_frames = 600;

void seedEverySource(uint32_t seed) {
    engine::Random::seed(seed);
    srand48(static_cast<long>(seed));
}

} // namespace

int main(int argc, char** argv) {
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
    if (!options->headless) {
        engine::log("tavelorn: no window backend in this build yet; running headless");
    }

    auto* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(engine::Scene::create());
    const long frames = options->frames.value_or(default_headless_frames);
    director->runHeadless(static_cast<int>(frames));

    std::printf("{\"frames\":%u,\"seed\":%s}\n", director->getTotalFrames(),
                options->seed ? std::to_string(*options->seed).c_str() : "null");
    director->reset();
    return 0;
}
