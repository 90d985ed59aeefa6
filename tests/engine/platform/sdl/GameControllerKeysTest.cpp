// Controller buttons and stick motion as the keys the game reads; no device needed.
#include "engine/platform/sdl/GameControllerKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Changes = std::vector<GameControllerKeys::KeyChange>;

// KEY_NONE is the answer for a button without a key. The last two rows pass values that are no
// real button, so the lookup has to accept numbers outside SDL's button range.
TEST(GameControllerKeysTest, ButtonsAreTheirKeys) {
    const struct {
        int button;
        KeyCode key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::KEY_SPACE},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::KEY_BACK},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::KEY_UP_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::KEY_DOWN_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::KEY_LEFT_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::KEY_RIGHT_ARROW},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::KEY_NONE},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::KEY_NONE},
        {SDL_CONTROLLER_BUTTON_INVALID, KeyCode::KEY_NONE},
        {255, KeyCode::KEY_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameControllerKeys::keyForButton(c.button), c.key) << c.button;
    }
}

// One motion of a stick: the raw axis values are fed in order, and expected holds the key changes
// of all those calls joined together.
struct StickCase {
    const char* name;
    int axis;
    std::vector<int> values;
    Changes expected;
};

// The two thresholds differ on purpose. A press needs a deflection of at least 16384, half of the
// axis range, so 16383 does nothing. A release needs a return towards the centre: 9000 still holds
// the key, 8000 lets it go. In between, the key stays as it was, so 20000, 12000, 16000, 9000,
// 20000 gives a single press and a trembling stick does not repeat it.
TEST(GameControllerKeysTest, StickPressesPastHalfWayAndLetsGoInTheDeadZone) {
    constexpr KeyCode RIGHT = KeyCode::KEY_RIGHT_ARROW;
    constexpr KeyCode LEFT = KeyCode::KEY_LEFT_ARROW;
    constexpr KeyCode UP = KeyCode::KEY_UP_ARROW;
    constexpr KeyCode DOWN = KeyCode::KEY_DOWN_ARROW;
    constexpr int X = SDL_CONTROLLER_AXIS_LEFTX;
    constexpr int Y = SDL_CONTROLLER_AXIS_LEFTY;
    // Changing sides has its own rules. From 30000 to -30000 one call gives both the release of
    // right and the press of left, in that order, so the two arrows are not held together. From
    // 30000 to -12000 right is released, but left is not pressed, since -12000 is short of half
    // way.
    const std::vector<StickCase> cases = {
        {"resting drift presses nothing", X, {3000, -7000, 8000, 0}, {}},
        {"short of half way presses nothing", X, {16383, 12000}, {}},
        {"right and back", X, {16384, 32767, 0}, {{RIGHT, true}, {RIGHT, false}}},
        {"left and back", X, {-20000, -100}, {{LEFT, true}, {LEFT, false}}},
        {"the full negative range is left", X, {-32768, 0}, {{LEFT, true}, {LEFT, false}}},
        {"up is negative", Y, {-30000, 0}, {{UP, true}, {UP, false}}},
        {"down is positive", Y, {30000, 0}, {{DOWN, true}, {DOWN, false}}},
        {"hovering between the zones holds",
         X,
         {20000, 12000, 16000, 9000, 20000},
         {{RIGHT, true}}},
        {"leaving through the dead zone releases once",
         X,
         {20000, 8000, 5000},
         {{RIGHT, true}, {RIGHT, false}}},
        {"flipping across in one motion",
         X,
         {30000, -30000},
         {{RIGHT, true}, {RIGHT, false}, {LEFT, true}}},
        {"between the zones on the other side lets go",
         X,
         {30000, -12000},
         {{RIGHT, true}, {RIGHT, false}}},
        {"the right stick and triggers are not arrows", SDL_CONTROLLER_AXIS_RIGHTX, {32767, 0}, {}},
        {"triggers are not arrows", SDL_CONTROLLER_AXIS_TRIGGERLEFT, {32767, 0}, {}},
    };
    for (const StickCase& c : cases) {
        // A new object for each case, because it remembers the held direction between calls. The
        // hovering case ends with right still held, which would swallow the first press of the
        // next case.
        GameControllerKeys keys;
        Changes changes;
        for (int value : c.values) {
            // A call reports only what changed: nothing, one change, or two when the stick flips
            // across.
            for (const auto& change : keys.axisMoved(1, c.axis, value)) {
                changes.push_back(change);
            }
        }
        EXPECT_EQ(changes, c.expected) << c.name;
    }
}

// The held state is kept by controller id and axis. Controller 2 reports its own press of right
// although controller 1 already holds that key, so the same key can be pressed twice before a
// release comes.
TEST(GameControllerKeysTest, ControllersHaveSticksOfTheirOwn) {
    GameControllerKeys keys;
    EXPECT_EQ(keys.axisMoved(1, SDL_CONTROLLER_AXIS_LEFTX, 30000),
              (Changes{{KeyCode::KEY_RIGHT_ARROW, true}}));
    EXPECT_EQ(keys.axisMoved(2, SDL_CONTROLLER_AXIS_LEFTX, 30000),
              (Changes{{KeyCode::KEY_RIGHT_ARROW, true}}));
    EXPECT_EQ(keys.axisMoved(2, SDL_CONTROLLER_AXIS_LEFTY, 30000),
              (Changes{{KeyCode::KEY_DOWN_ARROW, true}}));
    // Right is released for controller 2 even though controller 1 still holds it; a key is not
    // counted across controllers.
    EXPECT_EQ(keys.controllerRemoved(2),
              (Changes{{KeyCode::KEY_RIGHT_ARROW, false}, {KeyCode::KEY_DOWN_ARROW, false}}))
        << "a controller pulled out lets go of what it held";
    // The removal also forgot the state, so a repeated removal has nothing left to release.
    EXPECT_EQ(keys.controllerRemoved(2), Changes{});
    // Controller 1 kept its held key through the removal of the other, so centring its stick still
    // gives a release.
    EXPECT_EQ(keys.axisMoved(1, SDL_CONTROLLER_AXIS_LEFTX, 0),
              (Changes{{KeyCode::KEY_RIGHT_ARROW, false}}));
}

} // namespace
} // namespace engine
