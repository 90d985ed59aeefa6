// Any bytes as a PNG picture through the engine's Image, with a texture-sized limit as the
// texture cache passes: a hostile header must be refused before its pixels are decoded, and
// whatever decodes must encode and decode again to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/log/Log.h"
#include "engine/render/textures/Image.h"

namespace {

// A common maximum texture size; 2048 x 2048 RGBA is 16 MB, so no input can ask for more.
constexpr int LARGEST_SIDE = 2048;
// Round trips of larger pictures would only slow the fuzzer down.
constexpr int LARGEST_ROUND_TRIP = 256 * 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    engine::Image image;
    if (!image.initWithImageData(data, size, "fuzz.png", LARGEST_SIDE)) {
        return 0;
    }
    if (image.getWidth() > LARGEST_SIDE || image.getHeight() > LARGEST_SIDE ||
        image.getData().size() != size_t(image.getWidth()) * size_t(image.getHeight()) * 4) {
        std::abort();
    }
    (void)image.getPixel(image.getWidth() - 1, image.getHeight() - 1);
    if (image.getWidth() * image.getHeight() > LARGEST_ROUND_TRIP) {
        return 0;
    }
    const std::vector<uint8_t> png = image.encodePng();
    engine::Image again;
    if (png.empty() || !again.initWithImageData(png.data(), png.size(), "again.png") ||
        again.getData() != image.getData()) {
        std::abort();
    }
    return 0;
}
