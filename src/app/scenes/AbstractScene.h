#pragma once

#include <functional>

#include "app/events/EventDelegate.h"
#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/scene/Layer.h"

namespace engine {
class EventListenerCustom;
class Scene;
class Sprite;
} // namespace engine

namespace tavelorn {

/// The common base of the menu scenes: the brown backdrop with its picture and falling ash,
/// the game-event subscription, and the switch from one scene to another.
class AbstractScene : public engine::Layer, public EventDelegate {
public:
    /// The targets of showScene; any other value opens the main menu. The fixed underlying type
    /// makes every int a valid value, so that such a value is no undefined behaviour.
    enum SceneType : int {
        Store = 0,
        MainMenu = 1,
        Inventory = 2,
        Gameplay = 3,
        Settings = 5,
    };

    /// Makes the scene of a type. The application installs it at start-up, because the scenes
    /// it creates live above this base.
    using SceneFactory = std::function<engine::Scene*(SceneType type)>;
    static void setSceneFactory(SceneFactory factory);

    /// Replaces the running scene with a new scene of the type through a 0.5 s fade.
    static void showScene(SceneType type);

    AbstractScene();
    ~AbstractScene() override;

    bool init() override;
    /// Resumes audio on ForegroundEvent; every other event is ignored.
    void onEventReceived(engine::EventCustom* event) override;

    /// 1.45 on a window exactly 1200 pixels wide, 1.25 otherwise.
    static float backgroundScale();
    /// "background.png"; null when the picture is missing.
    engine::Sprite* getBackgroundSprite() const { return backgroundSprite; }

protected:
    engine::Size visibleSize;
    engine::Vec2 visibleOrigin;
    engine::Sprite* backgroundSprite = nullptr;
    engine::EventListenerCustom* eventListener = nullptr;
};

} // namespace tavelorn
