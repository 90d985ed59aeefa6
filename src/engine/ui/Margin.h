#pragma once

namespace engine::ui {

/// Space kept around a widget by the layout that places it, in points. Plain data.
struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    constexpr Margin() = default;
    constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

    friend constexpr bool operator==(const Margin&, const Margin&) = default;
};

} // namespace engine::ui
