#pragma once

#include <vector>

#include "hero/RideOn.h"

namespace tavelorn::testing {

/// A ride-on (or, through BaseObject, a catapult) that records its calls.
class FakeRideOn : public RideOn {
public:
    void collide(HeroContacts* hero) override { collidedWith.push_back(hero); }
    void onContact(bool begin) override { contacts.push_back(begin); }

    std::vector<HeroContacts*> collidedWith;
    std::vector<bool> contacts;
};

} // namespace tavelorn::testing
