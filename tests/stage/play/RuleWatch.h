#pragma once

#include <string>

#include "hero/ContactListener.h"

namespace tavelorn {
class Hero;
} // namespace tavelorn

namespace playcheck {

/// The game's contact listener, noting which rule first put the hero down (a crash or the end
/// of the run) and against what, so that a failed course says why.
class RuleWatch : public tavelorn::ContactListener {
public:
    explicit RuleWatch(b2World* world) : ContactListener(world) {}

    void watch(tavelorn::Hero* hero);

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    /// Crashed or out of the run.
    bool heroIsDown() const;
    /// What put him down inside a contact rule; empty when no rule did.
    const std::string& why() const { return why_; }

private:
    void noteWhy(b2Contact* contact, bool wasDown);

    tavelorn::Hero* hero_ = nullptr;
    std::string why_;
};

} // namespace playcheck
