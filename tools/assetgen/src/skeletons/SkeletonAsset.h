#pragma once

#include <string>

#include "core/Image.h"

namespace assetgen::skel {

/// One skeleton's files: <stem>.json, <stem>.atlas and the atlas page <stem>.png.
struct SkeletonAsset {
    std::string stem;
    std::string json;
    std::string atlas;
    Image page;
};

/// The running hero ("skeleton"), the hero pushing the boulder ("tavelorn_gameplay_push") and
/// the hero standing in the inventory ("tavelorn_menu"). False when a page cannot be packed.
bool makeRunningSkeleton(SkeletonAsset& out);
bool makePushSkeleton(SkeletonAsset& out);
bool makeMenuSkeleton(SkeletonAsset& out);

} // namespace assetgen::skel
