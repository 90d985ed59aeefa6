#pragma once

#include <cstdint>

/// The OpenGL enumeration values the engine's interfaces take (texture filters and wraps, blend
/// factors), under their GL names, so that game code and data files (particle blend factors)
/// use the familiar values without including GL. Only the renderer backends talk to GL.
namespace engine::gl {

// Texture filters and wraps.
inline constexpr uint32_t NEAREST = 0x2600;
inline constexpr uint32_t LINEAR = 0x2601;
inline constexpr uint32_t NEAREST_MIPMAP_NEAREST = 0x2700;
inline constexpr uint32_t LINEAR_MIPMAP_NEAREST = 0x2701;
inline constexpr uint32_t NEAREST_MIPMAP_LINEAR = 0x2702;
inline constexpr uint32_t LINEAR_MIPMAP_LINEAR = 0x2703;
inline constexpr uint32_t REPEAT = 0x2901;
inline constexpr uint32_t CLAMP_TO_EDGE = 0x812F;
inline constexpr uint32_t MIRRORED_REPEAT = 0x8370;

// Blend factors.
inline constexpr uint32_t ZERO = 0;
inline constexpr uint32_t ONE = 1;
inline constexpr uint32_t SRC_COLOR = 0x0300;
inline constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr uint32_t SRC_ALPHA = 0x0302;
inline constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr uint32_t DST_ALPHA = 0x0304;
inline constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr uint32_t DST_COLOR = 0x0306;
inline constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
inline constexpr uint32_t SRC_ALPHA_SATURATE = 0x0308;

/// Whether the value is one of the blend factors above.
constexpr bool isBlendFactor(uint32_t value) {
    return value == ZERO || value == ONE || (value >= SRC_COLOR && value <= SRC_ALPHA_SATURATE);
}

} // namespace engine::gl
