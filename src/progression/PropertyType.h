#pragma once

#include <cstdint>

namespace tavelorn::items {

/// The hero attribute a property raises; stored in saved item lists.
enum class PropertyType : int32_t {
    /// Percentage added to the rotation speed.
    Rotation = 0,
    /// Seconds added to the sprint.
    SprintDuration = 1,
    AdrenalineRegeneration = 2,
    /// Spare lives; never rolled at random, only forced onto chest items.
    Life = 3,
    /// Taps fewer needed after a crash.
    CrashRecovery = 4,
    Luck = 5,
    MagnetForce = 6,
    /// Shown on items, but no attribute uses it.
    GliderDuration = 7,
};

} // namespace tavelorn::items
