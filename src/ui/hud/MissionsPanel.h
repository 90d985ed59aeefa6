#pragma once

#include <vector>

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class LayerColor;
class Node;
} // namespace engine

namespace tavelorn {

/// The active missions at the bottom of the screen before a run starts: a pale band with each
/// mission's description and a star, fading in one after the other.
class MissionsPanel {
public:
    static constexpr float HIDE_DELAY = 3.0f;

    MissionsPanel(engine::Node* parent, const engine::Vec2& origin, const engine::Size& visible);

    /// Puts the band and the active missions up (again).
    void show();
    /// Fades the band and the missions out after three seconds and removes them.
    void hide();

    bool isShown() const { return panel_ != nullptr; }
    engine::LayerColor* getPanel() const { return panel_; }
    const std::vector<engine::Node*>& getMissionGroups() const { return groups_; }

private:
    engine::Node* parent_;
    engine::Vec2 origin_;
    engine::Size visible_;
    engine::LayerColor* panel_ = nullptr;
    std::vector<engine::Node*> groups_;
};

} // namespace tavelorn
