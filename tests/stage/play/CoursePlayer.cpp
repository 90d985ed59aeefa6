#include "play/CoursePlayer.h"

#include <box2d/b2_body.h>

#include "hero/Hero.h"
#include "hero/State.h"
#include "hero/states/FlyState.h"

namespace playcheck {

namespace {

// The display fires a held tap once it has been down longer than 0.1 s: on the seventh frame.
constexpr int hold_frames = 7;
// The player holds the screen once the figure has tipped forward this far from the slope below,
// and lets go when it is nearly square to it again: a hold of a dozen frames, long enough for the
// jump that the touch makes to be asked for (and refused) in the air, not on landing.
constexpr float tip_limit = 45.0f;
constexpr float upright = 10.0f;

bool flying(const tavelorn::Hero& hero) {
    const tavelorn::State* state = hero.getState();
    return state != nullptr && state->getStateType() == tavelorn::FlyState::CODE;
}

// How far the figure is turned forward from the slope under him, which is what a landing
// judges.
float tipped(const tavelorn::Hero& hero) {
    float r = hero.getFigureRotation() - hero.getGroundAngle();
    while (r > 180.0f) {
        r -= 360.0f;
    }
    while (r < -180.0f) {
        r += 360.0f;
    }
    return r;
}

} // namespace

void CoursePlayer::fire(tavelorn::Hero& hero) {
    touch_.fired = true;
    if (touch_.action == 'J') {
        hero.onJump();
    } else {
        hero.onSlide();
    }
}

void CoursePlayer::lift(tavelorn::Hero& hero) {
    if (!touch_.fired) {
        fire(hero);
    }
    hero.onPressed(false);
    touch_ = Touch{};
}

void CoursePlayer::play(tavelorn::Hero& hero) {
    const float x = hero.getBody()->GetPosition().x;
    if (touch_.down) {
        ++touch_.frames;
        const bool keepHolding = touch_.held && flying(hero) && tipped(hero) > upright;
        if (!keepHolding || (next_ < taps_.size() && x >= taps_[next_].x)) {
            lift(hero);
        } else if (!touch_.fired && touch_.frames >= hold_frames) {
            fire(hero);
        }
        if (touch_.down) {
            return;
        }
    }
    if (next_ < taps_.size() && x >= taps_[next_].x) {
        touch_.down = true;
        touch_.action = taps_[next_].action;
        ++next_;
        hero.onPressed(true);
        return;
    }
    if (flying(hero) && tipped(hero) > tip_limit) {
        touch_.down = true;
        touch_.held = true;
        touch_.action = 'J';
        hero.onPressed(true);
    }
}

} // namespace playcheck
