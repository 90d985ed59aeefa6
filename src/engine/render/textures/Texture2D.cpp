/*
 * Makes, updates and restores a device texture from RGBA pixels. Both init methods go through
 * upload, which creates the device texture and applies the remembered parameters, so these may be
 * set before or after the pixels arrive. A file path, or a copy of the pixels when there is no
 * path, is kept for a context loss; recreateDeviceObjects feeds one of them to upload again and
 * then rebuilds the mipmaps.
 */
#include "engine/render/textures/Texture2D.h"

#include <algorithm>

#include "engine/base/log/Log.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"

namespace engine {
namespace {

RenderDevice& device() {
    return *Renderer::getInstance()->getDevice();
}

} // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    if (name_ != 0) {
        device().deleteTexture(name_);
    }
}

// Makes the new device texture before deleting the old one, so a failed upload leaves the handle,
// size and mipmap flag as they were.
bool Texture2D::upload(const uint8_t* rgba, int width, int height) {
    const int maximum = device().getMaxTextureSize();
    if (width <= 0 || height <= 0 || width > maximum || height > maximum) {
        log("ERROR Texture2D: %dx%d is beyond the maximum texture size %d%s%s", width, height,
            maximum, path_.empty() ? "" : " for ", path_.c_str());
        return false;
    }
    const RenderDevice::Handle name = device().createTexture(width, height, rgba);
    if (name == 0) {
        log("ERROR Texture2D: the device made no texture of %dx%d", width, height);
        return false;
    }
    if (name_ != 0) {
        device().deleteTexture(name_);
    }
    name_ = name;
    width_ = width;
    height_ = height;
    hasMipmaps_ = false;
    // A new handle knows nothing of params_, so they are sent again after each upload.
    device().setTextureParameters(name_, params_);
    return true;
}

bool Texture2D::initWithImage(const Image& image, const std::string& sourcePath) {
    if (image.isEmpty()) {
        log("ERROR Texture2D: empty image%s%s", sourcePath.empty() ? "" : " from ",
            sourcePath.c_str());
        return false;
    }
    path_ = sourcePath;
    if (!upload(image.getData().data(), image.getWidth(), image.getHeight())) {
        return false;
    }
    if (path_.empty()) {
        keptPixels_ = image.getData();
    }
    return true;
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height) {
    if (rgba == nullptr) {
        log("ERROR Texture2D: no pixels");
        return false;
    }
    path_.clear();
    if (!upload(rgba, width, height)) {
        return false;
    }
    // Four bytes a pixel; the cast comes first so that the product is computed in size_t and not
    // in int.
    keptPixels_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

void Texture2D::updateWithData(const uint8_t* rgba, int x, int y, int width, int height) {
    if (rgba == nullptr || name_ == 0 || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > width_ || y + height > height_) {
        log("ERROR Texture2D: update of %dx%d at %d,%d outside %dx%d ignored", width, height, x, y,
            width_, height_);
        return;
    }
    device().updateTexture(name_, x, y, width, height, rgba);
    if (!keptPixels_.empty()) {
        for (int row = 0; row < height; ++row) {
            // The source rows are tightly packed, while the kept copy has width_ pixels to a row.
            // With width_ 10, x 2 and y 3, the first row lands at byte (3 * 10 + 2) * 4 = 128.
            std::copy(rgba + static_cast<size_t>(row) * width * 4,
                      rgba + static_cast<size_t>(row + 1) * width * 4,
                      keptPixels_.begin() + (static_cast<size_t>(y + row) * width_ + x) * 4);
        }
    }
    // The smaller levels are derived from the full-size one and would go on showing the old
    // pixels.
    if (hasMipmaps_) {
        device().generateMipmap(name_);
    }
}

void Texture2D::setTexParameters(const TextureParams& params) {
    params_ = params;
    // A mipmap filter without mipmaps leaves the texture incomplete: GL samples black.
    if (params_.usesMipmaps() && !hasMipmaps_) {
        generateMipmap();
    }
    // Without a device texture the parameters are only remembered; upload applies them later.
    if (name_ != 0) {
        device().setTextureParameters(name_, params_);
    }
}

void Texture2D::setAntiAliasTexParameters() {
    TextureParams params = params_;
    // Starting from a copy of params_ keeps the wraps; only the filters change.
    params.minFilter = hasMipmaps_ ? gl::LINEAR_MIPMAP_NEAREST : gl::LINEAR;
    params.magFilter = gl::LINEAR;
    setTexParameters(params);
}

void Texture2D::setAliasTexParameters() {
    TextureParams params = params_;
    params.minFilter = hasMipmaps_ ? gl::NEAREST_MIPMAP_NEAREST : gl::NEAREST;
    params.magFilter = gl::NEAREST;
    setTexParameters(params);
}

void Texture2D::generateMipmap() {
    if (name_ == 0) {
        return;
    }
    device().generateMipmap(name_);
    hasMipmaps_ = true;
}

void Texture2D::recreateDeviceObjects() {
    name_ = 0; // the old handle died with the context
    // Saved first, because upload clears hasMipmaps_.
    const bool mipmaps = hasMipmaps_;
    bool made = false;
    if (!path_.empty()) {
        Image image;
        made = image.initWithImageFile(path_, device().getMaxTextureSize()) &&
               upload(image.getData().data(), image.getWidth(), image.getHeight());
    } else if (!keptPixels_.empty()) {
        made = upload(keptPixels_.data(), width_, height_);
    }
    if (!made) {
        log("ERROR Texture2D: could not be made again after the context loss%s%s",
            path_.empty() ? "" : ": ", path_.c_str());
        return;
    }
    if (mipmaps) {
        generateMipmap();
    }
}

} // namespace engine
