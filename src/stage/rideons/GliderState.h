#pragma once

#include "hero/State.h"

namespace tavelorn {
class Glider;
} // namespace tavelorn

namespace tavelorn::gliderstates {

/// A state of a glider's machine: it acts on the glider it was made for.
class GliderState : public State {
public:
    explicit GliderState(Glider* glider) : glider_(glider) {}

    Glider* getGlider() const { return glider_; }

private:
    Glider* glider_;
};

} // namespace tavelorn::gliderstates
