#pragma once

#include <string>
#include <vector>

#include "audio/Dsp.h"

namespace assetgen {

/// One synthesised sound: base name (the file is name + ".ogg") and samples.
struct Sound {
    std::string name;
    Mono samples;
};

/// Every sound effect of the game, synthesised: pick-ups, moves, impacts, the boulder, ride-ons,
/// interface clicks and equip sounds. "bigAir1", "bigAir2" and "stoneClose" are seamless loops.
/// Each is loudness-matched (gated RMS) to its role.
std::vector<Sound> makeSoundEffects();

} // namespace assetgen
