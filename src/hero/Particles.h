#pragma once

#include <string>

#include "engine/render/particles/ParticleSystem.h"

namespace tavelorn {

/// A particle effect switched on and off by hand (the hero's slide dust, the boulder's rumble).
class Particles : public engine::ParticleSystem {
public:
    /// From a particle file; null (logged) when it cannot be read.
    static Particles* create(const std::string& plistFile);

    /// Starts emitting from the start of the effect's duration, or stops emitting; live
    /// particles play out.
    void setActive(bool active);
};

} // namespace tavelorn
