/*
 * Makes pool-backed models, looking the model file up first, so that a file which cannot be loaded
 * returns null before any pool storage is asked for.
 */
#include "stage/PooledSprite3D.h"

#include <memory>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/model3d/GltfLoader.h"

namespace tavelorn {

PooledSprite3D* PooledSprite3D::create(const std::string& modelFile) {
    std::shared_ptr<const engine::ModelData> model = engine::GltfLoader::cached(modelFile);
    if (!model) {
        engine::log("PooledSprite3D: model '%s' cannot be loaded", modelFile.c_str());
        return nullptr;
    }
    return engine::createObjectWith(
        new PooledSprite3D(), [&](PooledSprite3D& sprite) { return sprite.initWithModel(model); });
}

} // namespace tavelorn
