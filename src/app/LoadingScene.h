#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/shapes/LayerColor.h"

namespace engine {
class Scene;
class Texture2D;
} // namespace engine

namespace tavelorn {

/// The first scene of every launch: a splash with a tip while the sprite sheets load on the
/// texture cache's thread and the obstacle scenes on a worker; then the menu music and a fade
/// to the main menu (or to the scene asked for on the command line).
class LoadingScene : public engine::LayerColor {
public:
    static const char* const _tips[8];

    /// One set of sprite sheets: the textures in loading order, the frame lists in
    /// registration order.
    struct SheetSet {
        std::vector<std::string> textures;
        std::vector<std::string> frameLists;
    };
    static const SheetSet& largeSet();
    static const SheetSet& smallSet();
    /// The large set from a maximum texture size of 2048 up.
    static bool usesLargeSet(int maxTextureSize) { return maxTextureSize >= 2048; }

    /// The scene opened after loading, a SceneTable name; "MainMenu" by default.
    static void setStartScene(const std::string& name);
    /// Headless runs must repeat frame for frame, whatever the machine's speed: with a hold of
    /// N frames the splash stays exactly N frames, and at the Nth the loading is waited for.
    /// 0 (the default) moves on as soon as the loading is done.
    static void setHoldFrames(int frames);
    /// What the worker runs: reading the obstacle scenes, unless replaced. Tests hold it back
    /// to have the textures finish first; null restores the default.
    static void setDataLoader(std::function<void()> loader);

    static engine::Scene* createScene();
    static LoadingScene* create();

    LoadingScene() = default;
    ~LoadingScene() override;
    LoadingScene(const LoadingScene&) = delete;
    LoadingScene& operator=(const LoadingScene&) = delete;

    bool init() override;
    void update(float dt) override;

    void onResourceLoaded(engine::Texture2D* texture);
    void onLargeResourceLoaded(engine::Texture2D* texture);

    bool isDataLoaded() const { return dataLoaded.load(); }
    bool areImagesLoaded() const { return imagesLoaded; }

private:
    static void addSearchPaths();
    void loadImages();
    void worker();
    void sheetLoaded(engine::Texture2D* texture, int& pending, const SheetSet& set);
    /// Blocks until the worker and the sheet textures are done.
    void waitForLoading();

    std::atomic<bool> dataLoaded{false};
    bool imagesLoaded = false;
    int smallSheetsPending = 8;
    int largeSheetsPending = 4;
    int framesShown = 0;
    std::thread workerThread;
};

} // namespace tavelorn
