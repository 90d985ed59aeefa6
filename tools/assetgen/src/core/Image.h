#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

/// An 8-bit RGBA picture with straight (not premultiplied) alpha, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* at(int x, int y) {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }

    /// Copies `source` with its top-left corner at (x, y); the area must lie inside this image.
    void blit(const Image& source, int x, int y);
};

/// PNG bytes of the image. The encoding is fixed (no time stamp, fixed compression), so equal
/// pictures always give equal bytes.
std::vector<std::uint8_t> encodePng(const Image& image);

/// Decodes PNG bytes into RGBA; returns false on anything that is not a readable PNG.
bool decodePng(const std::vector<std::uint8_t>& bytes, Image& out);

} // namespace assetgen
