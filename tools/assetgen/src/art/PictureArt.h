#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Image.h"

namespace assetgen {

/// A picture loaded as a file of its own (not a sheet frame).
struct PictureSpec {
    std::string path; // relative to the asset root
    std::function<Image()> make;
};

/// background.png, logo.png, the two terrain textures (seamless when repeated), the hero's
/// streak, the boulder's trail and the HUD coin's texture.
void addPictures(std::vector<PictureSpec>& pictures);

/// The menu background and the terrain textures are also used by the review strip.
Image makeRockTexture();
Image makeGrassLayerTexture();
Image makeCoinTexture();

} // namespace assetgen
