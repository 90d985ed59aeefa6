#pragma once

#include <string>
#include <vector>

#include "core/Image.h"

namespace assetgen {

/// One particle effect: its file name, its texture and its property-list text.
struct ParticleEffect {
    std::string file;        // e.g. "ash.plist"
    std::string textureFile; // e.g. "ash_mote.png", shipped beside it and embedded in it
    Image texture;
    std::string plist;
};

/// The five effects of the game, in the property-list format of particle designers:
/// ash (menus), leaves (the run), the pick-up burst, slide dust and the boulder's rumble.
std::vector<ParticleEffect> makeParticleEffects();

} // namespace assetgen
