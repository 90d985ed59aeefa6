#pragma once

#include <vector>

#include "art/FrameSpec.h"
#include "art/ImageSizeTable.h"

namespace assetgen {

/// The catapult, the glider and the wooden horse, laid out on their scene bodies.
void addRideOnFrames(std::vector<FrameSpec>& frames, const ImageSizeTable& sizes);

} // namespace assetgen
