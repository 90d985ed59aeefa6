#pragma once

#include "hero/State.h"

namespace tavelorn {

class Hero;

/// A state of one of the hero's machines: it acts on the hero it was made for.
class HeroState : public State {
public:
    explicit HeroState(Hero* hero) : hero_(hero) {}

    Hero* getHero() const { return hero_; }

private:
    Hero* hero_;
};

} // namespace tavelorn
