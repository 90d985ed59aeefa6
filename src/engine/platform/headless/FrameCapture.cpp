/*
 * Reads the frame just drawn back from the renderer into an image, then writes that image to disk,
 * logging either outcome with the Director's frame count.
 */
#include "engine/platform/headless/FrameCapture.h"

#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"

namespace engine {

bool FrameCapture::saveFrame(const std::string& path) {
    Image image;
    // A failed capture short-circuits, so no file is attempted then.
    if (!Renderer::getInstance()->captureFrame(image) || !image.saveToFile(path)) {
        log("ERROR FrameCapture: frame %u could not be saved to \"%s\"",
            Director::getInstance()->getTotalFrames(), path.c_str());
        return false;
    }
    log("FrameCapture: frame %u saved to \"%s\" (%dx%d)", Director::getInstance()->getTotalFrames(),
        path.c_str(), image.getWidth(), image.getHeight());
    return true;
}

} // namespace engine
