#pragma once

#include <cstdint>

#include "engine/render/device/GLEnums.h"

namespace engine {

/// Sampling of a texture: filters and wraps as GL values (engine/render/GLEnums.h). Plain data.
struct TextureParams {
    uint32_t minFilter = gl::LINEAR;
    uint32_t magFilter = gl::LINEAR;
    uint32_t wrapS = gl::CLAMP_TO_EDGE;
    uint32_t wrapT = gl::CLAMP_TO_EDGE;

    /// Whether the minification filter samples mipmaps.
    constexpr bool usesMipmaps() const {
        return minFilter != gl::NEAREST && minFilter != gl::LINEAR;
    }

    friend constexpr bool operator==(const TextureParams&, const TextureParams&) = default;
};

} // namespace engine
