/*
 * Enrols each resource with the Renderer singleton on construction and removes it on destruction.
 */
#include "engine/render/DeviceResource.h"

#include "engine/render/Renderer.h"

namespace engine {

DeviceResource::DeviceResource() {
    Renderer::getInstance()->registerResource(this);
}

DeviceResource::~DeviceResource() {
    Renderer::getInstance()->unregisterResource(this);
}

} // namespace engine
