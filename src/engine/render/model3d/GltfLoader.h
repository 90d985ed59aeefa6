#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/model3d/ModelData.h"

namespace engine {

/// Reads glTF 2.0 binary models (.glb; the game's .c3b files are the same) into ModelData,
/// through tinygltf, and checks every index and byte range before using it.
///
/// A model is self-contained: a file that points at other files (external buffers or
/// pictures) does not get them read, so a model cannot make the game open files it names.
class GltfLoader {
public:
    /// The model in `bytes`; `name` names it in log lines. Null (logged) when the file is
    /// truncated, malformed or has no triangle to draw. Parts that cannot be used (a primitive
    /// that is not a triangle list, a channel of morph weights, a bad picture reference, a
    /// broken skin) are logged and left out. Vertex colours (COLOR_0) and skins (four joints a
    /// vertex) are read; morph targets are not, which is logged once for the model.
    static std::shared_ptr<const ModelData> load(const std::vector<uint8_t>& bytes,
                                                 const std::string& name);

    /// The model of a file found through the search paths, loaded once and shared for the life
    /// of the process. Null (logged) when missing or unreadable. Main thread only.
    static std::shared_ptr<const ModelData> cached(const std::string& file);
};

} // namespace engine
