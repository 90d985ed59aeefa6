#pragma once

#include "engine/base/scene/Application.h"
#include "engine/platform/headless/PlatformOptions.h"

namespace engine {

/// Runs the application in an SDL2 window with an OpenGL ES 3.0 context (Mesa gives one on any
/// Linux desktop, also with its software renderer):
///
///     AppDelegate app;
///     engine::PlatformOptions options;  // width, height, fullscreen, title, frames, screenshot
///     return engine::SdlPlatform::run(app, options);
///
/// - The window is resizable and high-DPI aware; the Director's frame size is the drawable
///   size in pixels and follows resizes (the design resolution's cover-and-crop is applied to
///   whatever size it has). Fullscreen uses the desktop's mode.
/// - The frame loop runs one frame every 1/60 s whatever the display's refresh.
/// - Mouse (left button) and touch fingers become touches in design coordinates; Escape and
///   the Android back key become KEY_BACK; other keys are reported where the engine names them.
/// - Game controllers (SDL's controller mapping) are keys too: A is Space, B the back key, the
///   d-pad and the left stick the arrows (GameControllerKeys). Key repeats are not reported.
/// - Losing focus or being minimised cancels the touches and calls the background callback;
///   coming back calls the foreground callback.
/// - Closing the window (or Director::end(), or the frame count) calls the background callback
///   (unless the application is in the background already) and returns 0. The GL context stays
///   current until the process ends, so nodes released afterwards still free their objects.
/// Returns 1 when SDL, the window or the context cannot be made, or launching fails; 2 when the
/// screenshot could not be saved.
class SdlPlatform {
public:
    static int run(Application& application, const PlatformOptions& options);
};

} // namespace engine
