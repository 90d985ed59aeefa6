/*
 * Drives an application through its whole life without a window: it sets up the view, the device
 * and the renderer, launches, runs frames back to back and ends with the background callback.
 * Before each frame the input session goes first, then the scripted taps, and then the Director's
 * main loop consumes what both have sent. The device is either OpenGL ES on an offscreen surface
 * or a recording device, which is also the fallback when the surface cannot be had. The offscreen
 * context and the view are kept in statics that survive the return of run().
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <memory>
#include <string>

#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/platform/headless/FrameCapture.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/platform/headless/InputSession.h"
#include "engine/platform/headless/TouchInput.h"
#include "engine/render/device/gl/EglOffscreenContext.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"

namespace engine {
namespace {

// The offscreen context outlives the run: nodes released after run() returns still delete
// their device objects through the renderer's device, which needs its context.
std::unique_ptr<EglOffscreenContext>& offscreenContext() {
    // The holder is allocated and not deleted, so no static destructor takes the context away at
    // program exit while device objects may still be released.
    static auto* context = new std::unique_ptr<EglOffscreenContext>();
    return *context;
}

std::unique_ptr<RenderDevice> makeDevice(const PlatformOptions& options) {
    // Naming a screenshot file is enough to ask for OpenGL ES, as the recording device has no
    // picture to save.
    const bool wantGL = options.offscreenGL || !options.screenshotFile.empty();
    if (wantGL) {
        std::unique_ptr<EglOffscreenContext>& context = offscreenContext();
        // A context from an earlier run is reused when its size matches. After a 1280x720 run, a
        // request for 800x600 leaves the old surface as it is and falls through to the recording
        // device.
        if (context &&
            (context->getWidth() != options.width || context->getHeight() != options.height)) {
            log("ERROR HeadlessPlatform: the offscreen surface is %dx%d already; drawing without "
                "a GPU instead",
                context->getWidth(), context->getHeight());
        } else {
            std::string whyNot;
            if (!context) {
                context = EglOffscreenContext::create(options.width, options.height, &whyNot);
            }
            if (context && context->makeCurrent()) {
                auto device = context->createDevice();
                log("HeadlessPlatform: drawing with %s", device->getDescription().c_str());
                return device;
            }
            log("ERROR HeadlessPlatform: no offscreen OpenGL ES (%s); drawing without a GPU, a "
                "screenshot will be blank",
                whyNot.c_str());
        }
    }
    return std::make_unique<RecordingDevice>(options.width, options.height);
}

// Lifts first, so that a tap ending and one starting on the same frame stay two fingers.
void feedTaps(const std::vector<PlatformOptions::Tap>& taps, long frame, TouchInput& touches) {
    const Director* director = Director::getInstance();
    for (size_t i = 0; i < taps.size(); ++i) {
        // A tap for frame 3 goes down before frame 3 and is lifted before frame 4. The tap's index
        // serves as its finger, so two taps on one frame do not collide.
        if (taps[i].frame + 1 == frame) {
            touches.touchEnded(static_cast<int64_t>(i),
                               director->convertFramePointToDesign(taps[i].x, taps[i].y));
        }
    }
    for (size_t i = 0; i < taps.size(); ++i) {
        if (taps[i].frame == frame) {
            touches.touchBegan(static_cast<int64_t>(i),
                               director->convertFramePointToDesign(taps[i].x, taps[i].y));
        }
    }
}

} // namespace

int HeadlessPlatform::run(Application& application, const PlatformOptions& options) {
    Director* director = Director::getInstance();
    if (options.width <= 0 || options.height <= 0) {
        log("ERROR HeadlessPlatform: surface of %dx%d refused", options.width, options.height);
        return 1;
    }
    // Held in a static so that the Director's view still exists when the caller inspects the scene
    // after the return; the next run replaces it.
    static HeadlessView* view = nullptr;
    delete view;
    view = new HeadlessView(
        options.title, Size(static_cast<float>(options.width), static_cast<float>(options.height)));
    director->setOpenGLView(view);
    director->setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    Renderer* renderer = Renderer::getInstance();
    renderer->setDevice(makeDevice(options));
    director->setSceneRenderer(renderer);

    if (!application.applicationDidFinishLaunching()) {
        log("ERROR HeadlessPlatform: the application did not launch");
        return 1;
    }
    int result = 0;
    TouchInput touches;
    // Declared after touches, so destroyed before it: the session's destructor still calls into
    // touches to remove its observer.
    InputSession input;
    if (!input.open(options, touches)) {
        return 1;
    }
    const unsigned startFrame = director->getTotalFrames();
    for (long frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        if (director->hasEnded()) {
            break;
        }
        // With a frame limit the loop ends by counting, so only an unlimited run has to stop here.
        if (director->isPaused() && options.frames < 0) {
            log("HeadlessPlatform: the frame loop is paused and nothing can resume it; stopping");
            break;
        }
        input.beforeFrame(touches);
        feedTaps(options.taps, frame, touches);
        director->mainLoop();
        if (!options.screenshotFile.empty() &&
            static_cast<long>(director->getTotalFrames() - startFrame) == options.screenshotFrame) {
            if (!FrameCapture::saveFrame(options.screenshotFile)) {
                // A failed save only changes the exit code; the remaining frames and the
                // background callback still run.
                result = 2;
            }
        }
    }
    application.applicationDidEnterBackground();
    return result;
}

} // namespace engine
