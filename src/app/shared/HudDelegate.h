#pragma once

namespace tavelorn {

/// What the heads-up display asks of the gameplay layer: the hero's commands one way, the
/// numbers it shows the other. The HUD is the run's only input surface; the gameplay layer
/// implements this and forwards each command to the hero. Kept in the shared vocabulary so
/// that the stage implements it without knowing the interface folder.
class HudDelegate {
public:
    virtual void jump() = 0;
    virtual void slide() = 0;
    virtual void sprint() = 0;
    /// A touch went down (true) or up (false): pushes the boulder before the start, counts a
    /// recovery tap in a crash, turns the hero while it is in the air.
    virtual void rotate(bool pressed) = 0;
    virtual void doubleJump() = 0;
    /// Metres run since the start.
    virtual int distance() = 0;
    /// Metres between the boulder and the hero.
    virtual int stoneDistance() = 0;
    /// 0 to 100.
    virtual int getAdrenaline() = 0;
    virtual ~HudDelegate() = default;
};

} // namespace tavelorn
