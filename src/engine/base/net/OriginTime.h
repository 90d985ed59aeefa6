#pragma once

#include <cstdint>
#include <optional>

namespace engine {

/// The clock of the server that served the page, for a game running in a browser, which cannot
/// send the UDP of a time protocol: the Date header of a request to the page's own origin.
class OriginTime {
public:
    /// Unix seconds from the origin's Date header; blocks for the request, so call it off the
    /// main thread. Empty when there is no page (native builds) or the header is missing or
    /// unreadable.
    static std::optional<int64_t> fetch();
};

} // namespace engine
