#pragma once

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class Label;
class Node;
} // namespace engine

namespace tavelorn {

/// The thunder icon in the top-left corner of the shop and the inventory, and the player's money
/// beside it in the yellow bitmap font.
class MoneyLabel {
public:
    /// Adds both to the scene; returns the money label (null when the font is missing).
    static engine::Label* add(engine::Node* scene, const engine::Vec2& origin,
                              const engine::Size& visible, int money);
};

} // namespace tavelorn
