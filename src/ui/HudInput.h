#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/events/KeyCode.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/objects/RefPtr.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
} // namespace engine

namespace tavelorn {

class HudDelegate;

/// The run's input surface, held by the heads-up display: touches (and, on the desktop, keys)
/// become HudDelegate calls.
///
/// - Every touch the HUD accepts calls rotate(true) when it goes down and rotate(false) when
///   it goes up or is cancelled; before the run starts a touch is a push on the boulder: it
///   neither taps nor swipes, but its end still calls rotate(false).
/// - A touch that has moved no more than 40 points taps when it is lifted or has been held
///   for more than 0.1 s, whichever comes first: slide() on the left half of the window, jump()
///   on the right half.
/// - The first move of at least 60 points is the touch's one swipe: right calls sprint(), up
///   doubleJump(), left and down nothing. Horizontal moves are looked at first.
/// - A newer touch takes the gesture over; an older finger still down ends with rotate(false)
///   but neither taps nor swipes.
///
/// Keys act as a finger of their own: Space is a touch on the right half (held, it keeps the
/// hero turning), Down one on the left half, Right a swipe right, Up a swipe up; a key pressed
/// again while it is down counts once. The back key calls onBack.
///
/// The HUD keeps the flags below in step with the run and the tutorial.
class HudInput {
public:
    static constexpr float TAP_MOVE_LIMIT = 40.0f;
    static constexpr float SWIPE_DISTANCE = 60.0f;
    static constexpr float TAP_HOLD_TIME = 0.1f;

    /// The delegate must outlive this.
    explicit HudInput(HudDelegate* delegate);
    ~HudInput();
    HudInput(const HudInput&) = delete;
    HudInput& operator=(const HudInput&) = delete;

    /// Listens for touches (claimed ones swallowed) and keys through the node, with its place
    /// in the scene graph. Once only.
    void attachTo(engine::Node* owner);
    /// The per-frame part: a tap held past TAP_HOLD_TIME fires.
    void update(float dt);

    void setRunStarted(bool started) { runStarted_ = started; }
    void setTutorialActive(bool active) { tutorialActive_ = active; }
    void setTutorialStep(int step) { tutorialStep_ = step; }
    /// Taps and swipes reach the delegate only while set; a tutorial step's own gesture
    /// clears it.
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool isInputEnabled() const { return inputEnabled_; }
    /// The next touch ends the tutorial hint instead of playing.
    void setHintShown(bool shown) { hintShown_ = shown; }
    bool isHintShown() const { return hintShown_; }
    /// Touches are ignored while set.
    void setTouchBlocked(bool blocked) { touchBlocked_ = blocked; }
    bool isTouchBlocked() const { return touchBlocked_; }

    /// A touch before the run starts, during the tutorial.
    std::function<void()> onTutorialTouchBeforeStart;
    /// A touch while the hint is shown: the hint should end.
    std::function<void()> onHintDismissed;
    /// The back key.
    std::function<void()> onBack;

private:
    // A finger (by touch id) or a key standing in for one.
    struct Source {
        bool isKey = false;
        int id = 0;
        friend bool operator==(const Source&, const Source&) = default;
    };
    struct HeldKey {
        engine::KeyCode key;
        bool claimed;
    };

    bool touchBegan(Source source, engine::Vec2 at);
    void touchMoved(Source source, engine::Vec2 at);
    void touchEnded(Source source);
    void fireTap();
    bool keyPressed(engine::KeyCode key);
    bool keyReleased(engine::KeyCode key);

    HudDelegate* delegate_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;

    bool runStarted_ = false;
    bool tutorialActive_ = false;
    int tutorialStep_ = -1;
    bool inputEnabled_ = true;
    bool hintShown_ = false;
    bool touchBlocked_ = false;

    std::optional<Source> current_;
    engine::Vec2 touchStart_;
    bool tapPending_ = false;
    bool tapMoved_ = false;
    bool swiped_ = false;
    float tapTimer_ = 0.0f;
    std::vector<HeldKey> heldKeys_;
};

} // namespace tavelorn
