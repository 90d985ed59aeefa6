#pragma once

#include "engine/base/scene/Layer.h"

namespace engine {
class Scene;
}

namespace tavelorn {

/// The picture the game opens on while the loading scene and the menus are being built: the
/// hillside background with falling ash, the logo and the menu music. The back key closes it.
class TitleScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static TitleScene* create();

    bool init() override;
    void onExit() override;

private:
    int musicId_ = -1;
};

} // namespace tavelorn
