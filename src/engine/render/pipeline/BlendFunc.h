#pragma once

#include <cstdint>

#include "engine/render/device/GLEnums.h"

namespace engine {

/// A source and destination blend factor (GL values, engine/render/GLEnums.h). Plain data.
/// Textures hold straight (not premultiplied) alpha, so ALPHA_NON_PREMULTIPLIED is the default
/// of every textured node.
struct BlendFunc {
    uint32_t src = gl::SRC_ALPHA;
    uint32_t dst = gl::ONE_MINUS_SRC_ALPHA;

    static const BlendFunc DISABLE;                 // ONE, ZERO: blending off
    static const BlendFunc ALPHA_PREMULTIPLIED;     // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED; // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                // SRC_ALPHA, ONE

    friend constexpr bool operator==(const BlendFunc&, const BlendFunc&) = default;
};

inline constexpr BlendFunc BlendFunc::DISABLE{gl::ONE, gl::ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{gl::ONE, gl::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{gl::SRC_ALPHA,
                                                              gl::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{gl::SRC_ALPHA, gl::ONE};

} // namespace engine
