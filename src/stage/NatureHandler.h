#pragma once

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/sprites/Sprite2D.h"
#include "modules/NatureComponent.h"
#include "stage/ComponentHandler.h"
#include "stage/SceneryFog.h"

namespace tavelorn {

/// The plants of each on-stage segment's NatureComponent, as fogged pooled sprites: one group
/// per segment, oldest first. The terrain has one, and so has each background hill layer
/// (a child of its BackgroundHandler, so that the plants share the layer's depth).
///
/// The component list stays empty: the groups are the records.
class NatureHandler : public engine::Node,
                      public ComponentHandler<copperleaf::modules::NatureComponent> {
public:
    /// The vegetation frames; the numbering skips 2.
    static constexpr std::array<const char*, 6> SPRITE_NAMES = {
        "summer_vegetation_1.png", "summer_vegetation_3.png", "summer_vegetation_4.png",
        "summer_vegetation_5.png", "summer_vegetation_6.png", "summer_vegetation_7.png"};
    /// Downhill slopes this steep or steeper (degrees) hold no plant.
    static constexpr float steepest_slope = 60.0f;
    static constexpr float plant_scale = 0.03f;
    /// Plants sit this far into the ground.
    static constexpr float sink = 0.3f;
    /// The first picture stands in front of the others.
    static constexpr int front_z_order = 5;

    /// Null (logged) when the fog shader cannot be built.
    static NatureHandler* create();

    using engine::Node::init;
    bool init() override;

    void push(const std::shared_ptr<copperleaf::modules::Entity>& entity) override;
    void pop() override;

    using SpriteGroup = std::vector<engine::RefPtr<engine::Sprite2D>>;
    const std::deque<SpriteGroup>& getSpriteGroups() const { return spriteGroups_; }
    engine::GLProgramState* getGLProgramState() const { return fog_.getProgramState(); }

    /// After a context loss (also called by the renderer's event).
    void recreate() { fog_.recreate(*this); }

protected:
    NatureHandler() = default;
    ~NatureHandler() override = default;

private:
    SpriteGroup addSprites(const copperleaf::modules::NatureComponent& component);

    std::deque<SpriteGroup> spriteGroups_;
    SceneryFog fog_;
};

} // namespace tavelorn
