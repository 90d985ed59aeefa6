#pragma once

#include <cstddef>

namespace engine {

/// What the renderer did in the last frame (renderScene). Plain data.
struct RenderStats {
    size_t drawCalls = 0;
    size_t cameraPasses = 0;
    /// Commands queued (triangles and custom).
    size_t commands = 0;
    /// Triangles commands and the batches they were drawn in.
    size_t trianglesCommands = 0;
    size_t batches = 0;
    size_t vertices = 0;
};

} // namespace engine
