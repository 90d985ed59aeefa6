#pragma once

#include <functional>
#include <vector>

#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"

namespace engine {
class Node;
} // namespace engine

namespace tavelorn {

class DashedLines;
class HudInput;

/// The hints of the in-run tutorial, one step at a time: a dashed frame around the part of
/// the screen to touch, an illustration, a text and a pulsing hand, shown in slow motion
/// (SlowMotionEvent) until half a second of slowed time has passed or the player touches the
/// screen. The steps set the HUD input's flags as the tutorial needs: the gesture a step
/// teaches is let through, others are held back. Steps 7, 9 and unknown ones show nothing.
///
/// Steps: 0 jump (right half), 1 slide (left half), 2 spikes (right half), 3 recover from a
/// crash, 4 adrenaline, 5 sprint, 6 double jump, 8 rotate in the air, 10 the wooden horse and 11
/// the glider (these two in normal time, for 5 s).
class TutorialHints {
public:
    static constexpr float HINT_SECONDS = 0.5f;
    static constexpr float RIDE_ON_HINT_SECONDS = 5.0f;
    static constexpr float UNBLOCK_SECONDS = 0.1f;

    /// `showBar` puts the adrenaline bar up at once (step 4).
    TutorialHints(engine::Node* parent, const engine::Vec2& origin, const engine::Size& visible,
                  HudInput& input, std::function<void()> showBar);

    /// Replaces the hint shown with the step's.
    void show(int step);
    /// Ends the hint now (a touch, or its time is up); nothing without one.
    void end();
    /// Takes the dashed lines off the screen for good (the tutorial is over).
    void removeLines();

    int getStep() const { return step_; }
    /// The hint's nodes on the screen (frame lines apart).
    const std::vector<engine::Node*>& getNodes() const { return nodes_; }
    DashedLines* getLines() const { return lines_; }

private:
    enum class Part { NONE, RIGHT, LEFT, WHOLE };
    enum class Hand { NONE, PULSE, PULSE_MIRRORED, SWIPE_RIGHT, SWIPE_UP };

    void clear();
    void frame(Part part);
    engine::Node* addIllustration(const char* picture, const engine::Vec2& at);
    void addText(const char* text, const engine::Vec2& at);
    void addHand(Hand hand);
    engine::Vec2 centre() const;

    engine::Node* parent_;
    engine::Vec2 origin_;
    engine::Size visible_;
    HudInput& input_;
    std::function<void()> showBar_;
    DashedLines* lines_ = nullptr;
    std::vector<engine::Node*> nodes_;
    int step_ = -1;
};

} // namespace tavelorn
