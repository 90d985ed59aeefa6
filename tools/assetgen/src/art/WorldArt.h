#pragma once

#include <vector>

#include "art/FrameSpec.h"
#include "art/ImageSizeTable.h"

namespace assetgen {

/// Obstacles, ride-ons, the boulder and the halos: frames of the gameplay sheets.
void addWorldFrames(std::vector<FrameSpec>& frames, const ImageSizeTable& sizes);

} // namespace assetgen
