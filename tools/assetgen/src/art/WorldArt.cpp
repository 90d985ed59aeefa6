#include "art/WorldArt.h"

#include "art/BoulderArt.h"
#include "art/HaloArt.h"
#include "art/ObstacleArt.h"
#include "art/RideOnArt.h"

namespace assetgen {

void addWorldFrames(std::vector<FrameSpec>& frames, const ImageSizeTable& sizes) {
    // The order is the frames' order in the sheets and the review.
    addBoulderFrames(frames);
    addRideOnFrames(frames, sizes);
    addObstacleFrames(frames, sizes);
    addHaloFrames(frames);
}

} // namespace assetgen
