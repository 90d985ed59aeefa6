#pragma once

#include <cstdint>

#include "engine/base/math/Color3B.h"
#include "engine/base/scene/Scene.h"

namespace engine {

/// A scene that switches from the running scene to another through a colour: over the first
/// half of the duration the old scene fades out to the colour, then the old scene exits and is
/// cleaned up and the new one enters, and over the second half the new scene fades in. At the
/// end the new scene becomes the Director's running scene. With duration 0 the switch happens
/// at once. Touches and keys are held back while it runs.
///
///     Director::getInstance()->replaceScene(TransitionFade::create(0.5f, MenuScene::create()));
class TransitionFade : public Scene {
public:
    /// Null when the scene is null.
    static TransitionFade* create(float duration, Scene* scene,
                                  const Color3B& color = Color3B(0, 0, 0));
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    Scene* getInScene() const { return inScene_; }
    /// The scene being left; null once it has exited.
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    const Color3B& getColor() const { return color_; }
    /// Whether the old scene has been swapped for the new one.
    bool hasSwapped() const { return swapped_; }
    /// The colour overlay's opacity now: rising from 0 to 255 over the first half, falling back
    /// to 0 over the second. The renderer draws it over the scene.
    uint8_t getOverlayOpacity() const;

    bool takeOverOutgoingScene(Scene* outgoing) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    /// Visits the old scene before the swap and the new one after it.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    /// The scene on screen now: the old one before the swap, the new one after it.
    Scene* getShownScene() const { return swapped_ ? inScene_ : outScene_; }
    void forEachInDrawOrder(const std::function<void(Node*)>& visitor) override;

protected:
    ~TransitionFade() override;

private:
    void swap();
    void finish();
    void liftInputBlock();

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    Color3B color_{0, 0, 0};
    bool swapped_ = false;
    bool finished_ = false;
    bool inputBlocked_ = false;
};

} // namespace engine
