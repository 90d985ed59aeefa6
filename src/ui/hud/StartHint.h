#pragma once

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class Label;
class Node;
} // namespace engine

namespace tavelorn {

/// "tap to push the boulder", blinking slowly until the run starts.
class StartHint {
public:
    StartHint(engine::Node* parent, const engine::Vec2& origin, const engine::Size& visible);

    /// Starts the blinking: after 3 s, ten times in, 2 s, out, 2 s.
    void show();
    /// Stops and removes the hint for good.
    void remove();

    engine::Label* getLabel() const { return label_; }

private:
    engine::Label* label_ = nullptr;
};

} // namespace tavelorn
