#pragma once

namespace tavelorn::events {

/// The trick a TrickEvent reports. The values are fixed: the HUD and the missions key on them.
enum class TrickType : int {
    Backflip = 0,
    CatapultLaunch = 1,
    SlideThru = 2,
    Sprint = 3,
    DoubleJump = 4,
    Horse = 5,
    Glider = 6,
};

} // namespace tavelorn::events
