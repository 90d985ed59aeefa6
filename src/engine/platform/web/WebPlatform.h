#pragma once

#include <functional>
#include <string>

#include <functional>
#include <string>

#include "engine/base/scene/Application.h"
#include "engine/platform/headless/PlatformOptions.h"

namespace engine {

/// Runs the application in a web page (Emscripten), on the canvas "#canvas" with a WebGL 2
/// context (the OpenGL ES 3.0 the renderer speaks):
///
///     static AppDelegate app;   // lives on after run(), which hands the loop to the browser
///     engine::WebPlatform::run(app, options);
///
/// - The browser drives the frame loop (requestAnimationFrame); a frame runs every 1/60 s
///   whatever the display's refresh, late frames are not caught up.
/// - The canvas fills the page: its drawable size is its CSS size times the pixel ratio and
///   follows resizes (the Director's cover-and-crop applies to whatever size it has).
/// - Touches and the left mouse button are touches; Escape is the back key. The first touch,
///   click or key resumes the page's audio, which browsers hold until then.
/// - The page hidden or the window blurred is the background; shown or focused again, the
///   foreground.
/// - Saved data lives in the browser's IndexedDB under `savePath` (the writable folder): it is
///   loaded before the application launches and written back after each store flush.
/// - `afterFrame`, when set, is called after each frame the game ran (e.g. to tell the page
///   which scene is up, tellPage).
/// Returns 1 when no WebGL 2 context can be made; otherwise it does not return (the browser
/// owns the loop from then on).
class WebPlatform {
public:
    static int run(Application& application, const PlatformOptions& options, const char* savePath,
                   std::function<void()> afterFrame = {});

    /// Sets Module.tavelorn[key] = value for the page's script (its tests, its loading bar), and
    /// Module.tavelornChanged[key] to the page's clock when the value changes.
    static void tellPage(const std::string& key, const std::string& value);
};

} // namespace engine
