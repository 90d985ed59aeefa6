#pragma once

#include <cstddef>
#include <vector>

#include "play/CourseRunner.h"

namespace tavelorn {
class Hero;
} // namespace tavelorn

namespace playcheck {

/// A player's finger on the run's screen, given to the hero as the heads-up display gives it:
/// a touch down presses (onPressed(true)); the tap it makes (jump on the right half, slide on
/// the left) fires when the finger lifts or once it has been held 0.1 s; the lift releases.
///
/// The recorded taps go down when the hero's body reaches their x and lift a frame later. In
/// long flights the player also keeps the figure upright, as a skilled one does: a finger on
/// the right half once it has tipped forward by 45 degrees from the slope below, lifted when it
/// is within 10 of square to it (the jump that touch makes is refused in the air).
class CoursePlayer {
public:
    explicit CoursePlayer(const std::vector<Tap>& taps) : taps_(taps) {}

    /// The input of one frame, before the frame runs.
    void play(tavelorn::Hero& hero);

private:
    struct Touch {
        bool down = false;
        bool fired = false;
        bool held = false; // the upright-keeping hold, not a recorded tap
        char action = 'J';
        int frames = 0;
    };

    void fire(tavelorn::Hero& hero);
    void lift(tavelorn::Hero& hero);

    const std::vector<Tap>& taps_;
    std::size_t next_ = 0;
    Touch touch_;
};

} // namespace playcheck
