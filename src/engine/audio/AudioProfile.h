#pragma once

#include <string>

namespace engine {

/// Limits for a group of sounds that share a name, such as pick-up sounds that may pile up.
/// Plain data: the audio engine keeps the group's state under `name`.
struct AudioProfile {
    std::string name;
    /// Most plays of the group alive at once; 0 means no limit.
    unsigned maxInstances = 0;
    /// Seconds of engine time that must pass after a play of the group before the next one.
    double minDelay = 0.0;
};

} // namespace engine
