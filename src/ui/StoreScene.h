#pragma once

#include "app/scenes/AbstractScene.h"

namespace engine {
class Scene;
} // namespace engine

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

/// The shop. Until its stock is on show, the title and the way back to the main menu.
class StoreScene : public AbstractScene {
public:
    static engine::Scene* createScene();
    static StoreScene* create();

    bool init() override;

    engine::ui::Button* getBackButton() const { return backButton; }

private:
    engine::ui::Button* backButton = nullptr;
};

} // namespace tavelorn
