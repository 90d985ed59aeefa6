#pragma once

#include "engine/base/math/Vec3.h"
#include "engine/render/pipeline/Color4B.h"

namespace engine {

/// A texture coordinate: u to the right, v downwards from the picture's top-left corner.
struct TexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

/// The vertex of sprites and batched geometry: 24 bytes, attribute 0 position (3 floats),
/// 1 colour (4 normalised bytes, straight alpha), 2 texture coordinate (2 floats). Plain data.
struct Vertex {
    Vec3 position;
    Color4B color;
    TexCoord texCoord;
};

/// The four corners of a sprite, in the order top-left, bottom-left, top-right, bottom-right
/// (two triangles: 0 1 2 and 2 1 3, or one strip).
struct VertexQuad {
    Vertex tl;
    Vertex bl;
    Vertex tr;
    Vertex br;
};

} // namespace engine
