#pragma once

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class Label;
class Node;
} // namespace engine

namespace tavelorn {

/// The taps the hero still needs to stand up after a crash, in the middle of the screen;
/// hidden (transparent) below one.
class TapCounter {
public:
    TapCounter(engine::Node* parent, const engine::Vec2& origin, const engine::Size& visible);

    void setTaps(int taps);
    int getTaps() const { return taps_; }
    engine::Label* getLabel() const { return label_; }

private:
    engine::Label* label_ = nullptr;
    int taps_ = 0;
};

} // namespace tavelorn
