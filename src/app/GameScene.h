#pragma once

#include "engine/base/scene/Node.h"

namespace engine {
class Scene;
} // namespace engine

namespace tavelorn {

/// The node that holds one run. Not a menu scene: no menu backdrop, no audio resume of its own.
class GameScene : public engine::Node {
public:
    static engine::Scene* createScene();
    static GameScene* create();

    bool init() override;
};

} // namespace tavelorn
