/*
 * Translates game controller buttons and left stick motion into key presses and releases. Buttons
 * map directly and need no state, while the stick's direction on each axis is remembered per
 * controller, so that only changes are reported. The caller sends the returned changes on as keys,
 * in the order given.
 */
#include "engine/platform/sdl/GameControllerKeys.h"

#include <cstdlib>

namespace engine {
namespace {

// The key of an axis direction: x left/right, y up/down (SDL's y grows downward).
KeyCode directionKey(bool horizontal, int direction) {
    if (horizontal) {
        return direction < 0 ? KeyCode::KEY_LEFT_ARROW : KeyCode::KEY_RIGHT_ARROW;
    }
    return direction < 0 ? KeyCode::KEY_UP_ARROW : KeyCode::KEY_DOWN_ARROW;
}

} // namespace

KeyCode GameControllerKeys::keyForButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::KEY_SPACE;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::KEY_BACK;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::KEY_UP_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::KEY_DOWN_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::KEY_LEFT_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::KEY_RIGHT_ARROW;
    // InputSession::sendKey() drops KEY_NONE, so unmapped buttons have no effect.
    default:
        return KeyCode::KEY_NONE;
    }
}

std::vector<GameControllerKeys::KeyChange> GameControllerKeys::axisMoved(SDL_JoystickID controller,
                                                                         int axis, int value) {
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && axis != SDL_CONTROLLER_AXIS_LEFTY) {
        return {};
    }
    Stick& stick = sticks_[controller];
    // The axes are tracked apart, so a diagonal holds two arrow keys at once.
    int& held = horizontal ? stick.x : stick.y;
    // Starting from the held direction makes the range between the two limits keep its state. From
    // rest, 17000 presses right, 10000 keeps it, and 7000 lets go. While right is held, -10000
    // only releases it, and -17000 releases right and presses left.
    int wanted = held;
    if (std::abs(value) >= STICK_PRESS) {
        wanted = value < 0 ? -1 : 1;
    } else if (std::abs(value) <= STICK_DEAD_ZONE || (held != 0 && (value < 0) != (held < 0))) {
        // Inside the dead zone, or between the zones but on the other side: let go.
        wanted = 0;
    }
    std::vector<KeyChange> changes;
    if (wanted != held) {
        // The release comes first, so opposite arrows are not down together.
        if (held != 0) {
            changes.push_back({directionKey(horizontal, held), false});
        }
        if (wanted != 0) {
            changes.push_back({directionKey(horizontal, wanted), true});
        }
        held = wanted;
    }
    return changes;
}

std::vector<GameControllerKeys::KeyChange>
GameControllerKeys::controllerRemoved(SDL_JoystickID controller) {
    std::vector<KeyChange> changes;
    auto it = sticks_.find(controller);
    if (it == sticks_.end()) {
        return changes;
    }
    // Without these releases an arrow held by the stick would stay down after the controller is
    // gone.
    if (it->second.x != 0) {
        changes.push_back({directionKey(true, it->second.x), false});
    }
    if (it->second.y != 0) {
        changes.push_back({directionKey(false, it->second.y), false});
    }
    sticks_.erase(it);
    return changes;
}

} // namespace engine
