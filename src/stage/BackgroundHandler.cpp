#include "stage/BackgroundHandler.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/render/device/GLEnums.h"

namespace tavelorn {

BackgroundHandler* BackgroundHandler::create() {
    return engine::createObjectWith(new BackgroundHandler(),
                                    [](BackgroundHandler& h) { return h.init(); });
}

bool BackgroundHandler::init() {
    if (!MeshHandler::init()) {
        return false;
    }
    // The textures are the terrain's, from the cache: these parameters hold for both from now.
    engine::TextureParams params;
    params.minFilter = engine::gl::NEAREST_MIPMAP_NEAREST;
    params.magFilter = engine::gl::NEAREST;
    params.wrapS = engine::gl::REPEAT;
    params.wrapT = engine::gl::REPEAT;
    getBodyTexture()->setTexParameters(params);
    getLayerTexture()->setTexParameters(params);
    return true;
}

} // namespace tavelorn
