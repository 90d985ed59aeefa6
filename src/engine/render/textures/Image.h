#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/pipeline/Color4B.h"

namespace engine {

/// A picture in memory: RGBA, 8 bits a channel, straight alpha, first row at the top. Decoded
/// from and encoded to PNG (libpng). Plain value; safe to build on any thread.
class Image {
public:
    /// Pictures larger than this on either side are refused whatever the caller allows (a
    /// hostile header cannot make the decoder allocate gigabytes).
    static constexpr int MAX_SIDE = 8192;

    Image() = default;

    /// Finds the file through FileUtils and decodes it. False (logged with the file name) when
    /// it is missing, not a PNG, damaged, or larger than `maxSide` (at most MAX_SIDE) a side.
    /// A picture bound for a texture passes the device's maximum texture size, so that an
    /// oversized one is refused by its declared size, before any pixel is decoded.
    bool initWithImageFile(const std::string& filename, int maxSide = MAX_SIDE);
    /// Decodes PNG bytes; `name` is used in the log line.
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& name = "image",
                           int maxSide = MAX_SIDE);
    /// Copies width * height * 4 bytes.
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    /// Writes a PNG (RGBA, or RGB without alpha when `withAlpha` is false) to the full path,
    /// atomically. False (logged) on failure.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;
    /// The PNG bytes; empty on failure.
    std::vector<uint8_t> encodePng(bool withAlpha = true) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    const std::vector<uint8_t>& getData() const { return data_; }
    std::vector<uint8_t>& getData() { return data_; }
    /// The pixel at column x, row y from the top; transparent black outside.
    Color4B getPixel(int x, int y) const;
    /// Turns the rows upside down (GL reads come bottom row first).
    void flipVertically();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
};

} // namespace engine
