/*
 * Turns touches and keys into the delegate's game moves. Both go through touchBegan, touchMoved
 * and touchEnded, with keys playing the part of a finger, so the rules for taps, swipes and the
 * tutorial exist once. One gesture is tracked at a time, the newest accepted one. A swipe acts as
 * soon as it is long enough; a tap acts on release or, through update, once it has been held long
 * enough, so update must be called regularly. An accepted press starts the delegate's rotation and
 * its end stops it.
 */
#include "ui/HudInput.h"

#include <algorithm>
#include <cmath>

#include "app/shared/HudDelegate.h"
#include "engine/base/events/Event.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerKeyboard.h"
#include "engine/base/events/EventListenerTouchOneByOne.h"
#include "engine/base/events/Touch.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Size.h"
#include "engine/base/scene/Director.h"

namespace tavelorn {
namespace {

bool isGameKey(engine::KeyCode key) {
    using engine::KeyCode;
    return key == KeyCode::KEY_SPACE || key == KeyCode::KEY_DOWN_ARROW ||
           key == KeyCode::KEY_RIGHT_ARROW || key == KeyCode::KEY_UP_ARROW;
}

float winWidth() {
    return engine::Director::getInstance()->getWinSize().width;
}

} // namespace

// The delegate is not owned and is called without a null check, so it must be valid and outlive
// the input.
HudInput::HudInput(HudDelegate* delegate) : delegate_(delegate) {}

HudInput::~HudInput() {
    // The listeners call into this object; they may outlive it inside the dispatcher.
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (touchListener_) {
        dispatcher->removeEventListener(touchListener_.get());
    }
    if (keyListener_) {
        dispatcher->removeEventListener(keyListener_.get());
    }
}

void HudInput::attachTo(engine::Node* owner) {
    if (touchListener_ || owner == nullptr) {
        engine::log("ERROR HudInput: %s",
                    owner == nullptr ? "no node to listen through" : "already listening");
        return;
    }
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    touchListener_ = engine::RefPtr(engine::EventListenerTouchOneByOne::create());
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        // Done before the answer is known, so the event goes no further even when touchBegan
        // refuses the touch.
        event->stopPropagation();
        return touchBegan({false, touch->getId()}, touch->getLocation());
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        touchMoved({false, touch->getId()}, touch->getLocation());
    };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        touchEnded({false, touch->getId()});
    };
    // A cancelled touch must stop the rotation too, or it would go on as if the finger were still
    // down.
    touchListener_->onTouchCancelled = touchListener_->onTouchEnded;
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), owner);

    keyListener_ = engine::RefPtr(engine::EventListenerKeyboard::create());
    keyListener_->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) {
        if (keyPressed(key)) {
            event->stopPropagation();
        }
    };
    keyListener_->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        if (keyReleased(key)) {
            event->stopPropagation();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener_.get(), owner);
}

void HudInput::update(float dt) {
    if (!tapPending_) {
        return;
    }
    tapTimer_ += dt;
    // Lets a held finger act without waiting for its release. fireTap clears tapPending_, so the
    // release does not fire it again.
    if (tapTimer_ > TAP_HOLD_TIME) {
        fireTap();
    }
}

// The checks run from the broadest to the narrowest, and a false answer means that no rotation was
// started and no end will follow. A second finger accepted during a gesture takes over current_,
// and later moves of the first are ignored.
bool HudInput::touchBegan(Source source, engine::Vec2 at) {
    if (touchBlocked_) {
        return false;
    }
    if (!runStarted_) {
        if (tutorialActive_ && onTutorialTouchBeforeStart) {
            onTutorialTouchBeforeStart();
        }
        // A push on the boulder, not a gesture; the touch is still claimed, so that its end
        // releases the press (otherwise the first flight would turn him as if held).
        current_ = source;
        tapPending_ = false;
        swiped_ = true;
        delegate_->rotate(true);
        return true;
    }
    if (hintShown_) {
        if (onHintDismissed) {
            onHintDismissed();
        }
        return false;
    }
    if (!inputEnabled_) {
        return false;
    }
    current_ = source;
    touchStart_ = at;
    tapMoved_ = false;
    swiped_ = false;
    tapPending_ = true;
    tapTimer_ = 0.0f;
    delegate_->rotate(true);
    return true;
}

void HudInput::touchMoved(Source source, engine::Vec2 at) {
    if (current_ != source) {
        return;
    }
    const engine::Vec2 moved = at - touchStart_;
    // Never taken back within the gesture: a finger that wanders off and returns is no longer a
    // tap.
    if (std::hypot(moved.x, moved.y) > TAP_MOVE_LIMIT) {
        tapMoved_ = true;
    }
    if (swiped_) {
        return;
    }
    // NOLINTNEXTLINE(bugprone-branch-clone): swipes without a move of their own still end it.
    if (moved.x <= -SWIPE_DISTANCE) {
        swiped_ = true;
    } else if (moved.x >= SWIPE_DISTANCE) {
        swiped_ = true;
        // The tutorial accepts a sprint in step 5 only, then turns input off so that nothing more
        // is taken until it is enabled again. The double jump in step 6 and the taps in fireTap
        // work alike.
        if (!tutorialActive_ || tutorialStep_ == 5) {
            if (tutorialActive_) {
                inputEnabled_ = false;
            }
            delegate_->sprint();
        }
    } else if (moved.y <= -SWIPE_DISTANCE) {
        swiped_ = true;
    } else if (moved.y >= SWIPE_DISTANCE) {
        swiped_ = true;
        if (!tutorialActive_ || tutorialStep_ == 6) {
            if (tutorialActive_) {
                inputEnabled_ = false;
            }
            delegate_->doubleJump();
        }
    }
}

void HudInput::touchEnded(Source source) {
    if (current_ == source) {
        if (tapPending_) {
            fireTap();
        }
        current_.reset();
    }
    // Sent also for a touch that is no longer the current one.
    delegate_->rotate(false);
}

void HudInput::fireTap() {
    tapPending_ = false;
    if (tapMoved_ || !inputEnabled_) {
        return;
    }
    // The middle itself belongs to the left half: in a window 1280 wide, 640 slides and 641 jumps.
    if (touchStart_.x <= winWidth() / 2.0f) {
        if (tutorialActive_ && tutorialStep_ != 1) {
            return;
        }
        if (tutorialActive_) {
            inputEnabled_ = false;
        }
        delegate_->slide();
    } else {
        if (tutorialActive_ && tutorialStep_ != 0 && tutorialStep_ != 2) {
            return;
        }
        if (tutorialActive_) {
            inputEnabled_ = false;
        }
        delegate_->jump();
    }
}

// True means that the key is used up, which holds for a game key even when the press it stands for
// was refused.
bool HudInput::keyPressed(engine::KeyCode key) {
    using engine::KeyCode;
    if (key == KeyCode::KEY_BACK) {
        if (!onBack) {
            return false;
        }
        onBack();
        return true;
    }
    if (!isGameKey(key)) {
        return false;
    }
    auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                             [key](const HeldKey& h) { return h.key == key; });
    if (held != heldKeys_.end()) {
        return true; // one press is one gesture, however long the key is down
    }
    // Where a finger would do the same: the middle of the half it taps, or the middle of the
    // window for a swipe, which then moves by exactly a swipe's length.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float middleY = win.height / 2.0f;
    // The flag sets keys apart from fingers, so a key code cannot be mistaken for a touch id of
    // the same value.
    const Source source{true, static_cast<int>(key)};
    bool claimed = false;
    switch (key) {
    case KeyCode::KEY_SPACE:
        claimed = touchBegan(source, {win.width * 0.75f, middleY});
        break;
    case KeyCode::KEY_DOWN_ARROW:
        claimed = touchBegan(source, {win.width * 0.25f, middleY});
        break;
    case KeyCode::KEY_RIGHT_ARROW:
        claimed = touchBegan(source, {win.width / 2.0f, middleY});
        if (claimed) {
            touchMoved(source, {win.width / 2.0f + SWIPE_DISTANCE, middleY});
        }
        break;
    default: // up
        claimed = touchBegan(source, {win.width / 2.0f, middleY});
        if (claimed) {
            touchMoved(source, {win.width / 2.0f, middleY + SWIPE_DISTANCE});
        }
        break;
    }
    // Refused presses are recorded as well, so that repeats are swallowed and the release is
    // recognised.
    heldKeys_.push_back({key, claimed});
    return true;
}

bool HudInput::keyReleased(engine::KeyCode key) {
    auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                             [key](const HeldKey& h) { return h.key == key; });
    if (held == heldKeys_.end()) {
        return false;
    }
    // Copied first, because erase makes the iterator invalid.
    const bool claimed = held->claimed;
    heldKeys_.erase(held);
    // As with a finger: only an accepted press hears its release.
    if (claimed) {
        touchEnded({true, static_cast<int>(key)});
    }
    return true;
}

} // namespace tavelorn
