#pragma once

#include <vector>

class b2Joint;
class b2World;

namespace tavelorn {

/// Joints a ride-on lets go of. Box2D forbids destroying a joint inside b2World::Step, and a
/// ride-on can be left from a contact rule (a killer hit while riding spends a life and gets the
/// hero off): such a joint is destroyed by the next flush, which the ride-on's own update runs
/// after the step. Main thread only.
class JointsAfterStep {
public:
    /// Destroys the joint at once when the world is not stepping, else at the next flush. Null
    /// is ignored.
    void destroy(b2World* world, b2Joint* joint);
    /// Destroys the joints still waiting; nothing while the world is stepping.
    void flush(b2World* world);
    bool empty() const { return pending_.empty(); }

private:
    std::vector<b2Joint*> pending_;
};

} // namespace tavelorn
