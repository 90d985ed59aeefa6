#pragma once

#include <optional>
#include <vector>

#include "platform/HostMethod.h"

namespace tavelorn::platform {

/// The host application's side of the bridge: something that can call the static methods of
/// the host class by name and signature. A phone host does that through JNI; the desktop host
/// (DesktopHost) answers them itself.
///
/// Threads: calls may come from any thread; an implementation serialises what it must.
class Host {
public:
    virtual ~Host() = default;

    /// Calls a method returning void. False when the host has no method of that name and
    /// signature (or the arguments do not fit it); nothing happened then.
    virtual bool callVoid(const HostMethod& method, const std::vector<HostArgument>& arguments) = 0;

    /// Calls a method returning a boolean; empty when there is no such method.
    virtual std::optional<bool> callBool(const HostMethod& method,
                                         const std::vector<HostArgument>& arguments) = 0;
};

} // namespace tavelorn::platform
