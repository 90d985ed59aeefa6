/*
 * Moves pictures between PNG bytes and a tightly packed RGBA buffer. Loading goes from file to
 * bytes to pixels through libpng's simplified read API, which reports errors by return value.
 * Writing uses the classic API, whose errors come back by longjmp, so that part is kept apart in
 * writePng(). The loaders change the object only after their checks have passed, so a failed load
 * leaves the earlier picture in place.
 */
#include "engine/render/textures/Image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {
namespace {

// libpng requires that an error handler does not return. The jump lands at the setjmp in
// writePng(), which then returns false.
void onPngError(png_structp png, png_const_charp message) {
    log("ERROR Image: libpng: %s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp message) {
    log("Image: libpng: %s", message);
}

// libpng hands the encoded bytes over piece by piece: one pass, into a growing buffer.
void appendToBuffer(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool grown = true;
    // An exception must not travel through libpng's C frames, so running out of memory is caught
    // here and reported as a libpng error.
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    // Outside the handler: png_error leaves through longjmp.
    if (!grown) {
        png_error(png, "out of memory");
    }
}

// Nothing to flush: the bytes are in the vector as soon as they are handed over.
void flushNothing(png_structp) {}

// Every local here is trivially destructible: a libpng error longjmps back to the setjmp and
// skips destructors.
bool writePng(png_structp png, png_infop info, std::vector<uint8_t>& out, const uint8_t* rgba,
              int width, int height, bool withAlpha) {
    // Returns 0 when first set and non-zero after a jump from onPngError. It has to come before
    // the libpng calls below, which may jump to it.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, &out, appendToBuffer, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!withAlpha) {
        // On writing, the filler is the alpha byte of each RGBA pixel, dropped.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    // The source rows are RGBA even when alpha is dropped, so the step stays at four bytes a
    // pixel.
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        png_write_row(png, rgba + stride * static_cast<size_t>(row));
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

// Resolves the name first, so later log lines show the full path that was read.
bool Image::initWithImageFile(const std::string& filename, int maxSide) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    if (path.empty()) {
        log("ERROR Image: \"%s\" not found", filename.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(path);
    if (bytes.empty()) {
        log("ERROR Image: \"%s\" is empty or unreadable", path.c_str());
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), path, maxSide);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& name,
                              int maxSide) {
    // The simplified API expects a zeroed struct with its version filled in before the first call.
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (data == nullptr || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
        log("ERROR Image: \"%s\" is not a PNG picture (%s)", name.c_str(),
            image.message[0] != '\0' ? image.message : "no data");
        png_image_free(&image);
        return false;
    }
    // Only the header is read so far: a few bytes of PNG may declare a picture of hundreds of
    // megabytes, refused here before any buffer is made for it.
    const png_uint_32 limit = static_cast<png_uint_32>(std::clamp(maxSide, 0, MAX_SIDE));
    // A maxSide of zero or less clamps the limit to 0, which refuses every picture.
    if (image.width == 0 || image.height == 0 || image.width > limit || image.height > limit) {
        log("ERROR Image: \"%s\" has a size of %ux%u, refused (at most %u a side)", name.c_str(),
            image.width, image.height, limit);
        png_image_free(&image);
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes from it: 100x50 in RGBA needs
    // 20000 bytes. libpng converts palette, grey and 16-bit pictures to this format while reading.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed without gaps, the layout that getPixel() and
    // flipVertically() rely on.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        log("ERROR Image: \"%s\" is damaged (%s)", name.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    data_ = std::move(pixels);
    png_image_free(&image);
    return true;
}

// The source must hold width * height * 4 bytes and must not lie inside this picture's own buffer,
// because assign() does not allow that.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        log("ERROR Image: raw picture of %dx%d refused", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    data_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

std::vector<uint8_t> Image::encodePng(bool withAlpha) const {
    if (isEmpty()) {
        return {};
    }
    std::vector<uint8_t> bytes;
    // Most pictures here are flat art that compresses well; a first guess saves regrowth.
    bytes.reserve(data_.size() / 8 + 1024);
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // If either struct could not be made, writePng() is skipped; the destroy call below accepts
    // null pointers, so one cleanup serves all outcomes.
    const bool written =
        info != nullptr && writePng(png, info, bytes, data_.data(), width_, height_, withAlpha);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        log("ERROR Image: PNG encoding of %dx%d failed", width_, height_);
        // Bytes written before an error are discarded, so a caller does not receive half a PNG.
        return {};
    }
    return bytes;
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    const std::vector<uint8_t> bytes = encodePng(withAlpha);
    if (bytes.empty()) {
        log("ERROR Image: nothing to save to \"%s\"", path.c_str());
        return false;
    }
    return FileUtils::getInstance().writeDataToFile(bytes, path);
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color4B(0, 0, 0, 0);
    }
    // Four bytes a pixel, row by row: in a picture 10 wide, x = 3 and y = 2 start at byte 92.
    const uint8_t* p = &data_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::flipVertically() {
    const size_t row = static_cast<size_t>(width_) * 4;
    // Swaps rows from the outside in: with five rows 0 and 4 change places, then 1 and 3, and the
    // middle one stays. An empty picture starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(data_.begin() + top * row, data_.begin() + (top + 1) * row,
                         data_.begin() + bottom * row);
    }
}

} // namespace engine
