#pragma once

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "stage/StoneWarning.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace tavelorn {

/// The HUD's warning sign of a close boulder, shaking while it is nearer than 30 metres and
/// gone from 60 (StoneWarning decides, and plays the boulder-close loop).
class BoulderWarning {
public:
    BoulderWarning(engine::Node* parent, const engine::Vec2& origin, const engine::Size& visible);

    /// This frame's distance between the boulder and the hero.
    void update(int distance, bool runStarted);

    bool isShaking() const { return shaking_; }
    engine::Sprite* getSprite() const { return sprite_; }

private:
    StoneWarning logic_;
    engine::Sprite* sprite_ = nullptr;
    bool shaking_ = false;
};

} // namespace tavelorn
