#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/sprites/Sprite2D.h"
#include "modules/ArchitectureComponent.h"
#include "stage/ComponentHandler.h"
#include "stage/SceneryFog.h"

namespace tavelorn {

/// The temples of each on-stage background segment's ArchitectureComponent, as fogged pooled
/// sprites: one group per segment, oldest first. A child of its hill layer's BackgroundHandler.
///
/// The component list stays empty: the groups are the records.
class ArchitectureHandler
    : public engine::Node,
      public ComponentHandler<std::shared_ptr<copperleaf::modules::ArchitectureComponent>> {
public:
    /// Building frames are "temple_<n>.png" for n in this range.
    static constexpr int first_temple = 2;
    static constexpr int last_temple = 9;
    static constexpr float temple_scale = 0.04f;
    /// Temples stand this far into the hill, so that none floats on a slope.
    static constexpr float sink = 1.5f;

    /// Null (logged) when the fog shader cannot be built.
    static ArchitectureHandler* create();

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
    ArchitectureHandler() = default;
    ~ArchitectureHandler() override = default;

private:
    SpriteGroup addSprites(const copperleaf::modules::ArchitectureComponent& component);
    /// A building of a random kind, scaled, anchored at its foot, seen by this handler's
    /// cameras; null (logged) when its frame is missing or the pool is full.
    engine::Sprite2D* findRandom() const;

    std::deque<SpriteGroup> spriteGroups_;
    SceneryFog fog_;
};

} // namespace tavelorn
