#pragma once

#include "engine/base/scene/Node.h"

namespace engine {
class Scene;
} // namespace engine

namespace tavelorn {

/// The node that holds one run: the gameplay layer and the HUD over it, which is the run's
/// input surface. Not a menu scene: no menu backdrop, no audio resume of its own.
class GameScene : public engine::Node {
public:
    static engine::Scene* createScene();
    static GameScene* create();

    bool init() override;

private:
    /// When the run cannot start, the back key alone, to the main menu.
    void addBackKey();
};

} // namespace tavelorn
