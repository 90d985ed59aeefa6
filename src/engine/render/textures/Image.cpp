#include "engine/render/textures/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/base/log/Log.h"
#include "engine/base/storage/FileUtils.h"

namespace engine {

bool Image::initWithImageFile(const std::string& filename) {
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
    return initWithImageData(bytes.data(), bytes.size(), path);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& name) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (data == nullptr || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
        log("ERROR Image: \"%s\" is not a PNG picture (%s)", name.c_str(),
            image.message[0] != '\0' ? image.message : "no data");
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE ||
        image.height > MAX_SIDE) {
        log("ERROR Image: \"%s\" has a size of %ux%u, refused", name.c_str(), image.width,
            image.height);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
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
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> source = data_;
    if (!withAlpha) {
        // Written as RGB: drop the alpha bytes in place.
        image.format = PNG_FORMAT_RGB;
        size_t out = 0;
        for (size_t i = 0; i < source.size(); i += 4) {
            source[out++] = source[i];
            source[out++] = source[i + 1];
            source[out++] = source[i + 2];
        }
        source.resize(out);
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source.data(), 0, nullptr)) {
        log("ERROR Image: PNG encoding failed (%s)", image.message);
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, source.data(), 0, nullptr)) {
        log("ERROR Image: PNG encoding failed (%s)", image.message);
        return {};
    }
    bytes.resize(size);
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
    const uint8_t* p = &data_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::flipVertically() {
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(data_.begin() + top * row, data_.begin() + (top + 1) * row,
                         data_.begin() + bottom * row);
    }
}

} // namespace engine
