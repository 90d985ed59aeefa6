#pragma once

namespace engine {

class Scene;

/// The seam through which the Director has a frame drawn. The base layer draws nothing; a
/// renderer (engine/render) installs itself with Director::setSceneRenderer.
class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;

    /// Draws the scene (a transition draws the scene it shows) into the current target.
    virtual void renderScene(Scene* scene) = 0;
};

} // namespace engine
