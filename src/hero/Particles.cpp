/*
 * Builds the effect through the engine's object helper and rewinds its elapsed time at each
 * switch, on or off alike.
 */
#include "hero/Particles.h"

#include "engine/base/objects/CreateObject.h"

namespace tavelorn {

Particles* Particles::create(const std::string& plistFile) {
    return engine::createObjectWith(
        new Particles(), [&](Particles& particles) { return particles.initWithFile(plistFile); });
}

void Particles::setActive(bool active) {
    setElapsed(0.0f);
    ParticleSystem::setActive(active);
}

} // namespace tavelorn
