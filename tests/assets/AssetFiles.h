#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/storage/FileUtils.h"

namespace assettest {

/// File access set up as the loading scene does it: the build tree's asset root and the search
/// folders of the manifest, in order.
engine::FileUtils& assetFiles();

/// The bytes of an asset found through the search folders; empty when missing.
std::vector<std::uint8_t> readAsset(const std::string& name);

/// An RGBA picture decoded from PNG bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

/// Decodes PNG bytes; false for anything that is not a readable PNG.
bool decodePng(const std::vector<std::uint8_t>& bytes, Picture& out);

} // namespace assettest
