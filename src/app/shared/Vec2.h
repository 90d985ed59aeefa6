#pragma once

namespace tavelorn {

/// A 2-D point or vector of world units (or texture repeats). Plain data; the renderer and the
/// physics library have their own vector types and convert from this one.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Vec2&, const Vec2&) = default;
};

} // namespace tavelorn
