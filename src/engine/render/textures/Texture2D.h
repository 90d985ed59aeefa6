#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math/Size.h"
#include "engine/base/objects/Ref.h"
#include "engine/render/device/DeviceResource.h"
#include "engine/render/device/RenderDevice.h"
#include "engine/render/textures/TextureParams.h"

namespace engine {

class Image;

/// A picture on the device. Sizes are in pixels (one pixel is one design point: there is no
/// content scale). Textures hold straight alpha.
///
/// After a context loss the texture is made again with the same content, parameters and
/// mipmaps: from its file when it was loaded from one (TextureCache), from a kept copy of the
/// pixels otherwise.
///
/// Main thread only. Create with `new Texture2D()` + init (one reference is the caller's), or
/// through TextureCache.
class Texture2D : public Ref, public DeviceResource {
public:
    Texture2D();

    /// False (logged) when the image is empty or larger than the device's maximum texture
    /// size. `sourcePath` (the full path of the file) lets it be reloaded after a context loss
    /// instead of keeping the pixels.
    bool initWithImage(const Image& image, const std::string& sourcePath = std::string());
    bool initWithData(const uint8_t* rgba, int width, int height);
    /// Replaces a rectangle (x, y from the top-left); the kept copy, if any, follows.
    void updateWithData(const uint8_t* rgba, int x, int y, int width, int height);

    /// The device handle (the "GL name"); it changes after a context loss.
    RenderDevice::Handle getName() const { return name_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    /// The full path it was loaded from, or "".
    const std::string& getPath() const { return path_; }
    bool hasPremultipliedAlpha() const { return false; }

    /// A minification filter that samples mipmaps makes them first when there are none.
    void setTexParameters(const TextureParams& params);
    const TextureParams& getTexParameters() const { return params_; }
    /// Linear filters (keeping mipmaps when there are some) / nearest filters.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    void generateMipmap();
    bool hasMipmaps() const { return hasMipmaps_; }

    void recreateDeviceObjects() override;

protected:
    ~Texture2D() override;

private:
    bool upload(const uint8_t* rgba, int width, int height);

    RenderDevice::Handle name_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string path_;
    std::vector<uint8_t> keptPixels_;
    TextureParams params_;
    bool hasMipmaps_ = false;
};

} // namespace engine
