#pragma once

#include "modules/BaseSystem.h"

namespace copperleaf::modules {

/// The playable terrain stream.
class TerrainSystem : public BaseSystem {
public:
    /// With the tutorial still to be shown, the first segment after the run-up carries the
    /// scripted course and the first complex obstacle moves from x = 500 to x = 1000. The
    /// stored preference is read by SystemWorker::createForRun, not here.
    explicit TerrainSystem(bool showTutorial);
};

} // namespace copperleaf::modules
