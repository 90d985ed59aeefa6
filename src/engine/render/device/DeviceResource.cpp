/*
 * Ties registration to the object's lifetime, so recreation after a context loss reaches only
 * living resources.
 */
#include "engine/render/device/DeviceResource.h"

#include "engine/render/pipeline/Renderer.h"

namespace engine {

DeviceResource::DeviceResource() {
    Renderer::getInstance()->registerResource(this);
}

DeviceResource::~DeviceResource() {
    Renderer::getInstance()->unregisterResource(this);
}

} // namespace engine
