/*
 * Shows a splash while two independent jobs run, and moves on once both are finished. init()
 * queues the sprite sheets, whose callbacks count down in sheetLoaded() until imagesLoaded is set,
 * and starts a worker thread that runs the data loader and then sets dataLoaded. update() waits
 * for both flags, joins the worker, hands the obstacle library and the music to Game and schedules
 * the fade to the start scene. The settings live in function statics shared by all instances; the
 * data loader has to be set before the scene is created, because the worker reads it.
 */
#include "app/LoadingScene.h"

#include <algorithm>
#include <utility>

#include "app/SceneTable.h"
#include "app/shared/AssetFolders.h"
#include "app/shared/Colors.h"
#include "audio/AudioSystem.h"
#include "engine/base/actions/CallFunc.h"
#include "engine/base/actions/DelayTime.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scene/TransitionFade.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"
#include "engine/ui/Text.h"
#include "rules/Game.h"
#include "stage/ObstaclesLoader.h"
#include "ui/EndGameSample.h"
#include "ui/ShopSample.h"
#include "ui/UiUtils.h"

namespace tavelorn {
namespace {

std::string& startSceneName() {
    static std::string name = "MainMenu";
    return name;
}

int& holdFrames() {
    static int frames = 0;
    return frames;
}

std::function<void()>& dataLoader() {
    static std::function<void()> loader;
    return loader;
}

} // namespace

const char* const LoadingScene::_tips[8] = {
    "Purchase items from store and equip your hero.",
    "Collect adrenaline for instant refill.",
    "Use sprint to avoid stone.",
    "Use jump to access higher obstacles.",
    "Watch out for spikes.",
    "Find a treasure chest.",
    "Items with luck property will increase\n a chance to find treasrue chest.",
    "Upgrading magnet will result higher\n collect rate of thunders and strength",
};

// The number of textures has to equal largeSheetsPending, 4. If the counter were higher,
// imagesLoaded would never be set; if it were lower, the frame lists would be registered before
// the last texture had arrived.
const LoadingScene::SheetSet& LoadingScene::largeSet() {
    static const SheetSet set = {
        {"menu_sheets_large_0.png", "gameplay_sheets_0.png", "gameplay_sheets_architecture_0.png",
         "gameplay_sheets_nature_0.png"},
        {"menu_sheets_large_0.plist", "gameplay_sheets_nature_0.plist",
         "gameplay_sheets_architecture_0.plist", "gameplay_sheets_0.plist"},
    };
    return set;
}

// Eight textures, to match smallSheetsPending. The architecture and nature sheets are the same
// files as in the large set.
const LoadingScene::SheetSet& LoadingScene::smallSet() {
    static const SheetSet set = {
        {"menu_sheets_0.png", "menu_sheets_1.png", "menu_sheets_2.png",
         "gameplay_sheets_small_0.png", "gameplay_sheets_small_1.png",
         "gameplay_sheets_small_2.png", "gameplay_sheets_architecture_0.png",
         "gameplay_sheets_nature_0.png"},
        {"menu_sheets_0.plist", "menu_sheets_1.plist", "menu_sheets_2.plist",
         "gameplay_sheets_small_0.plist", "gameplay_sheets_small_1.plist",
         "gameplay_sheets_small_2.plist", "gameplay_sheets_nature_0.plist",
         "gameplay_sheets_architecture_0.plist"},
    };
    return set;
}

void LoadingScene::setStartScene(const std::string& name) {
    startSceneName() = name;
}

void LoadingScene::setHoldFrames(int frames) {
    holdFrames() = frames;
}

void LoadingScene::setDataLoader(std::function<void()> loader) {
    dataLoader() = std::move(loader);
}

engine::Scene* LoadingScene::createScene() {
    auto* scene = engine::Scene::create();
    scene->setName("Loading");
    if (auto* layer = LoadingScene::create()) {
        scene->addChild(layer);
    }
    return scene;
}

LoadingScene* LoadingScene::create() {
    return engine::createObject<LoadingScene>();
}

// Destroying a std::thread that is still joinable terminates the program, and the worker also
// writes dataLoaded in this object. The join can therefore block until the loader returns.
LoadingScene::~LoadingScene() {
    // Normally joined in update(); a scene torn down early must not leave the thread running.
    if (workerThread.joinable()) {
        workerThread.join();
    }
}

// Adds only the folders not present yet. A folder also counts as present when an existing path
// ends with it: "ui/" is covered by "/data/ui/".
void LoadingScene::addSearchPaths() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::vector<std::string> present = files.getSearchPaths();
    for (const std::string& folder : AssetFolders::searchOrder()) {
        const bool known = std::any_of(present.begin(), present.end(), [&](const std::string& p) {
            return p == folder || (p.size() > folder.size() &&
                                   p.compare(p.size() - folder.size(), folder.size(), folder) == 0);
        });
        if (!known) {
            files.addSearchPath(folder);
        }
    }
}

bool LoadingScene::init() {
    const auto& brown = background_brown_color;
    if (!initWithColor(engine::Color4B(brown.r, brown.g, brown.b, brown.a))) {
        return false;
    }
    // The image names used below carry no folder, so the search paths have to be in place before
    // the first file is asked for.
    addSearchPaths();
    // The sheets are the longest part of the loading: they decode on the texture cache's
    // thread while the sounds and the splash are prepared here.
    loadImages();
    AudioSystem::instance()->load();
    scheduleUpdate();
    setGlobalZOrder(-4);

    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const float centreX = origin.x + visible.width / 2;
    const float top = origin.y + visible.height;

    if (auto* background = engine::Sprite::create("background.png")) {
        background->setScale(director->getFrameSize().width == 1200.0f ? 1.45f : 1.25f);
        background->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        // Measured after scaling, because the position depends on the size on screen. The picture
        // is centred and flush with the top: at 1600 x 900 in a 1280 x 720 view with origin 0,0 it
        // sits at -160,-180, and the excess height falls off the bottom.
        const engine::Size size = background->getBoundingBox().size;
        background->setPosition(engine::Vec2(centreX - size.width / 2, top - size.height));
        addChild(background, -3);
    }
    if (auto* logo = engine::Sprite::create("logo.png")) {
        logo->setPosition(engine::Vec2(centreX, top - 20 - logo->getContentSize().height / 2));
        addChild(logo, -2);
    }

    // The bounds are the first and last index of the eight tips and have to follow the array's
    // size.
    const int tip = engine::Random::intRange(0, 7);
    if (auto* label = UiUtils::createTitleWithOutline(_tips[tip], 50, 0)) {
        const auto& yellow = yellow_color;
        label->setTextColor(engine::Color4B(yellow.r, yellow.g, yellow.b, yellow.a));
        // Yellow alone is lost on the pale sky of the splash; a dark brown shadow carries it.
        const auto& shade = dark_brown_color_4b;
        label->enableShadow(engine::Color4B(shade.r, shade.g, shade.b, shade.a),
                            engine::Size(3, -3), 0);
        label->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        label->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        label->setPosition(engine::Vec2(centreX - label->getContentSize().width / 2,
                                        origin.y + visible.height / 2 - 150));
        addChild(label);
    }
    if (auto* ash = engine::ParticleSystem::create("ash.plist")) {
        ash->setPosition(engine::Vec2(centreX, top));
        addChild(ash, -1);
    }

    // The game's singletons subscribe to events and draw from the shared random source, both
    // main-thread only; the worker only reads the obstacle scenes.
    Game::instance();
    // Started as the last step, so init() has no failing exit left once the thread is running.
    workerThread = std::thread(&LoadingScene::worker, this);
    return true;
}

// Queues one of the two sets, so only that set's counter ever moves. A maximum texture size of
// 2048 picks the large set, 1024 the small one.
void LoadingScene::loadImages() {
    const int maxSize = engine::Renderer::getInstance()->getMaxTextureSize();
    const bool large = usesLargeSet(maxSize);
    const SheetSet& set = large ? largeSet() : smallSet();
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    // One reference covers the whole batch; sheetLoaded() gives it back once, when the counter
    // reaches zero.
    retain();
    for (const std::string& texture : set.textures) {
        // The retain above keeps this scene alive until the last callback has run.
        if (large) {
            cache.addImageAsync(
                texture, [this](engine::Texture2D* loaded) { onLargeResourceLoaded(loaded); });
        } else {
            cache.addImageAsync(texture,
                                [this](engine::Texture2D* loaded) { onResourceLoaded(loaded); });
        }
    }
}

// Runs once per texture and does the real work only on the last: the large set counts 4, 3, 2, 1,
// 0 and registers its frame lists at 0. A texture that failed is logged but still counted, so that
// the splash does not wait for it forever.
void LoadingScene::sheetLoaded(engine::Texture2D* texture, int& pending, const SheetSet& set) {
    if (texture == nullptr) {
        engine::log("LoadingScene: a sprite sheet texture failed to load");
    }
    // A call after the countdown has ended must not register the frames again or release the scene
    // a second time.
    if (pending <= 0) {
        return;
    }
    if (--pending > 0) {
        return;
    }
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& list : set.frameLists) {
        frames.addSpriteFramesWithFile(list);
    }
    imagesLoaded = true;
    // Has to stay the last statement: this may be the final reference, and after it no member may
    // be touched.
    release();
}

void LoadingScene::onResourceLoaded(engine::Texture2D* texture) {
    sheetLoaded(texture, smallSheetsPending, smallSet());
}

void LoadingScene::onLargeResourceLoaded(engine::Texture2D* texture) {
    sheetLoaded(texture, largeSheetsPending, largeSet());
}

// Runs on the worker thread. An empty loader, the default, means reading the obstacle scenes.
void LoadingScene::worker() {
    if (const std::function<void()>& loader = dataLoader()) {
        loader();
    } else {
        ObstaclesLoader::sharedInstance()->load();
    }
    // Set after the loader has returned. The store is atomic, so once update() reads true it also
    // sees what the loader wrote.
    dataLoaded = true;
}

// The order matters: the texture cache has to finish first, so that draining the queue runs the
// remaining sheet callbacks, and with them the last countdown, right here on the calling thread.
void LoadingScene::waitForLoading() {
    if (workerThread.joinable()) {
        workerThread.join();
    }
    engine::TextureCache::getInstance().waitForQuit();
    // The finished textures reach their callbacks through the main-thread queue.
    engine::MainThreadQueue::instance().drain();
}

void LoadingScene::update(float) {
    // With a hold of 3, updates 1 and 2 return at once even if the loading is done, and update 3
    // blocks until it is. Later updates skip the wait, because framesShown has passed the hold.
    if (holdFrames() > 0) {
        ++framesShown;
        if (framesShown < holdFrames()) {
            return;
        }
        if (framesShown == holdFrames()) {
            waitForLoading();
        }
    }
    if (!dataLoaded || !imagesLoaded) {
        return;
    }
    if (workerThread.joinable()) {
        workerThread.join();
    }
    // update() keeps running during the delay and the fade; with the flags cleared it returns
    // early, so the handover below happens only once.
    dataLoaded = false;
    imagesLoaded = false;

    Game& game = Game::instance();
    game.setObstacleLibrary(ObstaclesLoader::sharedInstance());
    game.setLevelMusic(AudioSystem::instance());

    // The splash stays another half second before the callback opens the next scene. The sample
    // data is prepared ahead of SceneTable::create(), so it is there when the scene is built.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([] {
            if (startSceneName() == "EndGame") {
                // Opened on its own, the scene shows a made-up run rather than an empty one.
                EndGameSample::prepare();
            }
            // Likewise the inventory and the shop show a profile with items and thunders.
            ShopSample::prepare(startSceneName());
            AudioSystem::instance()->playMenuMusic();
            engine::Director::getInstance()->replaceScene(
                engine::TransitionFade::create(0.5f, SceneTable::create(startSceneName())));
        })));
}

} // namespace tavelorn
