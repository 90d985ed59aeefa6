#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/base/events/KeyCode.h"

namespace engine {

/// Game controllers, through SDL's controller mapping, as the keys the game already knows,
/// so that game code sees only keys: A is Space, B the back key, the d-pad and the left stick
/// the arrows. The stick presses a direction past half way and lets it go again only once back
/// inside the dead zone, so that a stick held near the threshold does not chatter.
class GameControllerKeys {
public:
    struct KeyChange {
        KeyCode key;
        bool pressed;
        friend bool operator==(const KeyChange&, const KeyChange&) = default;
    };

    static constexpr int STICK_PRESS = 16384;
    static constexpr int STICK_DEAD_ZONE = 8000;

    /// KEY_NONE for a button the game has no use for.
    static KeyCode keyForButton(int button);

    /// The key changes one axis motion of a controller makes (none, a press, a release, or a
    /// release and a press when the stick flips across in one motion).
    std::vector<KeyChange> axisMoved(SDL_JoystickID controller, int axis, int value);
    /// The stick directions the controller still holds, released.
    std::vector<KeyChange> controllerRemoved(SDL_JoystickID controller);

private:
    // The direction each axis of a controller holds: -1, 0 or +1.
    struct Stick {
        int x = 0;
        int y = 0;
    };

    std::map<SDL_JoystickID, Stick> sticks_;
};

} // namespace engine
