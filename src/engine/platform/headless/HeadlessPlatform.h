#pragma once

#include "engine/base/scene/Application.h"
#include "engine/platform/headless/PlatformOptions.h"

namespace engine {

/// Runs the application without a window: frames back to back with dt = 1/60, as fast as they
/// go, drawn through the recording device (no GPU) or, with offscreenGL or a screenshot, with
/// OpenGL ES into an offscreen surface. For tests, bots, benchmarks and the --headless option.
///
///     AppDelegate app;
///     engine::PlatformOptions options;  // width, height, frames, screenshot...
///     return engine::HeadlessPlatform::run(app, options);
///
/// Order: view and renderer set up (Director frame size = options' size), launch callback,
/// frames until options.frames are done or Director::end() is called (the scripted taps of
/// options.taps go in before the frames they name), the background callback
/// (so data is saved), return. Returns 0, or 1 when launching failed, or 2 when the screenshot
/// could not be saved. The scene is left running: the caller may inspect it, then reset the
/// Director.
class HeadlessPlatform {
public:
    static int run(Application& application, const PlatformOptions& options);
};

} // namespace engine
