/*
 * Drops empty draws and counts the others before passing them to the backend's doDrawArrays or
 * doDrawElements, so the count means the same for each backend.
 */
#include "engine/render/device/RenderDevice.h"

namespace engine {

void RenderDevice::drawArrays(Primitive mode, int first, int count) {
    if (count <= 0) {
        return;
    }
    ++drawCalls_;
    doDrawArrays(mode, first, count);
}

void RenderDevice::drawElements(Primitive mode, int count, DataType indexType,
                                const void* offsetOrPointer) {
    if (count <= 0) {
        return;
    }
    ++drawCalls_;
    doDrawElements(mode, count, indexType, offsetOrPointer);
}

} // namespace engine
