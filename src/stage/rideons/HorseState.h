#pragma once

#include "hero/State.h"

namespace tavelorn {
class TroyHorse;
} // namespace tavelorn

namespace tavelorn::horsestates {

/// A state of a wooden horse's machine: it acts on the horse it was made for.
class HorseState : public State {
public:
    explicit HorseState(TroyHorse* horse) : horse_(horse) {}

    TroyHorse* getHorse() const { return horse_; }

private:
    TroyHorse* horse_;
};

} // namespace tavelorn::horsestates
