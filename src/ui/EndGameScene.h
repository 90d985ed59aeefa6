#pragma once

#include "app/scenes/AbstractScene.h"

namespace engine {
class Scene;
} // namespace engine

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

/// After a run. Until the score sheet is built, the title and the way home.
class EndGameScene : public AbstractScene {
public:
    static engine::Scene* createScene();
    static EndGameScene* create();

    bool init() override;

    engine::ui::Button* getBackButton() const { return backButton; }

private:
    engine::ui::Button* backButton = nullptr;
};

} // namespace tavelorn
