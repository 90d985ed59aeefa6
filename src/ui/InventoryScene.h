#pragma once

#include "app/scenes/AbstractScene.h"

namespace engine {
class Scene;
} // namespace engine

namespace engine::ui {
class Button;
} // namespace engine::ui

namespace tavelorn {

/// The player's items. Until they are on show, the title and the way back to the store.
class InventoryScene : public AbstractScene {
public:
    static engine::Scene* createScene();
    static InventoryScene* create();

    bool init() override;

    engine::ui::Button* getBackButton() const { return backButton; }

private:
    engine::ui::Button* backButton = nullptr;
};

} // namespace tavelorn
