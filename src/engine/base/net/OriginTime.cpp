#include "engine/base/net/OriginTime.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A synchronous request: the caller is a worker thread waiting for the answer anyway.
// NOLINTNEXTLINE: Emscripten's macro defines the JavaScript function.
EM_JS(double, tavelorn_origin_time, (), {
    try {
        var request = new XMLHttpRequest();
        request.open('HEAD', self.location.origin + '/', false);
        request.send(null);
        var date = request.getResponseHeader('Date');
        var ms = date ? Date.parse(date) : NaN;
        return isNaN(ms) ? -1 : Math.floor(ms / 1000);
    } catch (error) {
        return -1;
    }
});
#endif

namespace engine {

std::optional<int64_t> OriginTime::fetch() {
#ifdef __EMSCRIPTEN__
    const double seconds = tavelorn_origin_time();
    if (seconds > 0) {
        return static_cast<int64_t>(seconds);
    }
#endif
    return std::nullopt;
}

} // namespace engine
