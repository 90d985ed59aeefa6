#pragma once

#include <string>

#include "autoplay/Gestures.h"
#include "autoplay/RunSight.h"
#include "engine/platform/headless/FrameInput.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace tavelorn {

class GameLayer;

/// The built-in player (--autoplay). It looks at the screen's content as a person would (the
/// menu's buttons, the run ahead of the hero, the boulder behind, the adrenaline bar, the
/// end-of-game scene's buttons) and acts only through touches on the platform's input, never
/// by calling the game. It plays one whole session: from the main menu into a run, through
/// the end-of-game scene and back home, where it ends the session.
class AutoPlayer : public engine::FrameInput {
public:
    void beforeFrame(unsigned frame, engine::TouchInput& touches) override;

    /// Back on the main menu after a run.
    bool isSessionDone() const { return done_; }
    /// Touches made in runs so far.
    unsigned getTouchCount() const { return gestures_.getTouchCount(); }

    /// How far ahead of the hero the player looks, in world units (about a screen's width).
    static constexpr float SIGHT_RANGE = 40.0f;

private:
    void playMenu(unsigned frame, engine::Scene& scene);
    void playRun(unsigned frame, GameLayer& layer);
    /// A hint on screen (the tutorial's) is read and followed; true while it takes the frame.
    bool followHint(unsigned frame, GameLayer& layer, const RunSight& sight);
    void playGround(unsigned frame, const RunSight& sight);
    /// Keeps what the player last did, for the log line of a crash.
    void describe(unsigned frame, const char* action, const RunSight::Ahead& thing);
    void playAir(unsigned frame, const RunSight& sight);
    void playEndGame(unsigned frame, engine::Scene& scene);
    /// Taps the visible, enabled button whose title or picture holds `title`; false when there
    /// is none.
    bool tapButton(unsigned frame, engine::Node& root, const std::string& title);

    engine::Vec2 rightHalf() const;
    engine::Vec2 leftHalf() const;

    Gestures gestures_;
    bool playedRun_ = false;
    bool runOver_ = false;
    bool done_ = false;
    unsigned nextMenuTap_ = 0;
    unsigned nextActionFrame_ = 0;
    unsigned nextReport_ = 0;
    std::string hintText_;
    unsigned nextHintFrame_ = 0;
    bool holdNextFlight_ = false;
    bool wasCrashed_ = false;
    std::string lastAction_ = "nothing done yet";
    // The in-air rotation under way: where it started, to know when a turn is whole.
    bool rotating_ = false;
    float lastVerticalSpeed_ = 0.0f;
    float gravity_ = 10.0f;
    float lastRotation_ = 0.0f;
    float turned_ = 0.0f;
    unsigned heldFrames_ = 0;
};

} // namespace tavelorn
