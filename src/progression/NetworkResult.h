#pragma once

namespace tavelorn {

/// Outcome of a time request, passed to its callback with the time.
enum class NetworkResult : int {
    /// The time server's host name did not resolve; time 0.
    HostNotFound = 0,
    /// A server reply was received; the time is the server's, Unix seconds.
    Received = 1,
    /// The socket could not be set up, the request or the receive failed, no reply came in time
    /// or the reply was not a whole server reply; time 0.
    Failed = 2,
};

} // namespace tavelorn
