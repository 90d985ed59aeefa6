#pragma once

#include <vector>

#include "art/FrameSpec.h"
#include "art/ImageSizeTable.h"

namespace assetgen {

/// The pieces of the obstacle scenes: temple masonry, roofs and pillars, scaffolding wood,
/// stone balls and pikes, each the size the scenes were authored against.
void addObstacleFrames(std::vector<FrameSpec>& frames, const ImageSizeTable& sizes);

} // namespace assetgen
