#pragma once

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class Node;
class ProgressTimer;
class Sprite;
} // namespace engine

namespace tavelorn {

/// The HUD's adrenaline bar in its frame, easing toward the hero's adrenaline; once full it
/// shakes every three seconds until it is spent.
class AdrenalineBar {
public:
    AdrenalineBar(engine::Node* parent, const engine::Vec2& origin, const engine::Size& visible);

    /// This frame's adrenaline, 0 to 100 (more counts as 100).
    void update(int adrenaline);

    int getAdrenaline() const { return adrenaline_; }
    bool isFull() const { return full_; }
    engine::ProgressTimer* getBar() const { return bar_; }
    engine::Sprite* getFrame() const { return frame_; }

private:
    engine::ProgressTimer* bar_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    int adrenaline_ = 100;
    bool full_ = true;
};

} // namespace tavelorn
