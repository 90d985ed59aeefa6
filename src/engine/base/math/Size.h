#pragma once

namespace engine {

/// A width and a height, in design points unless the caller says otherwise (the window's
/// frame size is in pixels).
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

} // namespace engine
