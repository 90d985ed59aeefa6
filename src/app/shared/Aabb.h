#pragma once

#include "app/shared/Vec3.h"

namespace tavelorn {

/// An axis-aligned box given by its smallest and largest corner.
struct Aabb {
    Vec3 min;
    Vec3 max;

    friend bool operator==(const Aabb&, const Aabb&) = default;
};

} // namespace tavelorn
