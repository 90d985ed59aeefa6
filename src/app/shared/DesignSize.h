#pragma once

namespace tavelorn {

/// A design-resolution size in design points (width x height).
struct DesignSize {
    float width = 0.0f;
    float height = 0.0f;
};

} // namespace tavelorn
