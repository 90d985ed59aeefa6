// The browser entry point: starts the game on the page's canvas. The page passes only the
// options a page may choose (--seed, --start-scene), read from its own address.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/LaunchOptions.h"
#include "app/LoadingScene.h"
#include "app/SceneTable.h"
#include "app/shared/AssetFolders.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Director.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/platform/web/WebPlatform.h"
#include "progression/MissionLoader.h"

namespace {

// The page's preloaded files and its IndexedDB-backed folder (see cmake/TavelornWeb.cmake).
constexpr const char* asset_root = "/assets";
constexpr const char* save_folder = "/saves";

// Tells the page the scene on stage and how many frames it has been there, so that the page's
// tests can wait for the main menu.
void tellPageTheScene() {
    static std::string shown;
    static long frames = 0;
    const std::string scene =
        tavelorn::SceneTable::nameOf(engine::Director::getInstance()->getRunningScene());
    if (scene != shown) {
        shown = scene;
        frames = 0;
        engine::WebPlatform::tellPage("scene", scene);
    }
    ++frames;
    engine::WebPlatform::tellPage("sceneFrames", std::to_string(frames));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    auto options = tavelorn::LaunchOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "tavelorn: %s; starting as usual\n", error.c_str());
        options = tavelorn::LaunchOptions();
    }
    if (options->seed) {
        engine::Random::seed(*options->seed);
        srand48(static_cast<long>(*options->seed)); // NOLINT(concurrency-mt-unsafe): no threads yet
        tavelorn::missions::MissionLoader::setReseedFromClock(false);
    }
    if (!options->startScene.empty()) {
        tavelorn::LoadingScene::setStartScene(options->startScene);
    }
    engine::FileUtils::getInstance().setWritablePath(save_folder);
    tavelorn::AssetFolders::install(asset_root);

    static tavelorn::AppDelegate app; // the browser runs the loop after main() has returned
    engine::PlatformOptions platform;
    platform.title = "Tavelorn";
    return engine::WebPlatform::run(app, platform, save_folder, tellPageTheScene);
}
