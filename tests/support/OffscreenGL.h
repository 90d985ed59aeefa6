#pragma once

#include <memory>
#include <string>

#include "engine/render/device/gl/EglOffscreenContext.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"

namespace testsupport {

/// Picture tests' drawing: OpenGL ES on Mesa's software renderer (EGL surfaceless) into an
/// offscreen target, in place of the recording device the scene fixtures draw to.
class OffscreenGL {
public:
    /// Draws into a WIDTH x HEIGHT target from now on. False, with the reason in `whyNot`,
    /// where no such context can be made (the caller skips the test).
    template <int WIDTH, int HEIGHT>
    static bool use(std::string* whyNot) {
        // Made once and never destroyed: tearing it down at exit unloads Mesa's driver, whose
        // leftovers the leak checker would blame on the tests.
        static std::string reason;
        static engine::EglOffscreenContext* context =
            engine::EglOffscreenContext::create(WIDTH, HEIGHT, &reason).release();
        if (context == nullptr) {
            *whyNot = "no software OpenGL ES here (Mesa EGL surfaceless: " + reason +
                      "); scripts/setup.sh installs it";
            return false;
        }
        context->makeCurrent();
        engine::Renderer::getInstance()->setDevice(context->createDevice());
        return true;
    }

    /// Back to the recording device.
    static void release() {
        engine::Renderer::getInstance()->setDevice(std::make_unique<engine::RecordingDevice>());
    }
};

} // namespace testsupport
