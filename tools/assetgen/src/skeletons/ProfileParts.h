#pragma once

#include <string>

#include "skeletons/PartAtlas.h"

namespace assetgen::skel::profile {

/// The side-view body parts, facing +x, each in its bone's frame: limbs along +x from their
/// joint with their front on +y; the torso, the head and the helmet upright (x forward, y up)
/// from the hip and the neck, placed on their bones turned by -90 degrees. `look` is an index
/// into itemLooks(), or -1 for the bare part.
PartPicture upperArm(const std::string& region);
PartPicture lowerArm(const std::string& region, int look);
PartPicture thigh(const std::string& region);
PartPicture shin(const std::string& region);
PartPicture foot(const std::string& region, int look);
PartPicture torso(const std::string& region, int look);
/// The bare head with its hair and headband.
PartPicture head(const std::string& region);
/// The helmet alone, to lie over head().
PartPicture helmet(const std::string& region, int look);
/// head() with helmet() over it, in one picture.
PartPicture helmetedHead(const std::string& region, int look);

/// How upright pictures sit on their bones.
constexpr double UPRIGHT_ROTATION = -90;

} // namespace assetgen::skel::profile
