/*
 * Maps the engine's view onto the page: the title goes to the browser window, and the frame size
 * is read from the canvas on each call, so a resize shows at once.
 */
#include "engine/platform/web/WebView.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine {

void WebView::setViewName(const std::string& name) {
    name_ = name;
    emscripten_set_window_title(name.c_str());
}

Size WebView::getFrameSize() const {
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void WebView::setKeepScreenOn(bool on) {
    keepScreenOn_ = on;
    // Best effort: not every browser has the API, and a hidden page loses the lock anyway.
    MAIN_THREAD_ASYNC_EM_ASM(
        {
            if (!navigator.wakeLock) {
                return;
            }
            if ($0) {
                // The lock arrives later through a promise, so it is parked on Module for a
                // switch-off to find.
                navigator.wakeLock.request('screen')
                    .then(function(lock) { Module.tavelornWakeLock = lock; })
                    .catch(function(){});
            } else if (Module.tavelornWakeLock) {
                Module.tavelornWakeLock.release();
                Module.tavelornWakeLock = null;
            }
        },
        on ? 1 : 0);
}

} // namespace engine
