#pragma once

#include "engine/base/scene/Node.h"

namespace tavelorn {

class HeroContacts;

/// A scene object the hero can run into (the catapult, and through RideOn the glider and the
/// wooden horse). The contact rules call collide from inside b2World::Step, so it must defer any
/// body or joint it makes to the next frame.
class BaseObject : public engine::Node {
public:
    /// The hero touched the object.
    virtual void collide(HeroContacts* hero) = 0;
};

} // namespace tavelorn
