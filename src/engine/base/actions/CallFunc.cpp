/*
 * Wraps a callable as an instant action whose update invokes it.
 */
#include "engine/base/actions/CallFunc.h"

#include <utility>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createObjectWith(new CallFunc(), [&](CallFunc& c) {
        // Refused here because update calls function_ unchecked, and calling an empty
        // std::function throws.
        if (!function) {
            log("ERROR CallFunc: no function");
            return false;
        }
        c.function_ = std::move(function);
        return true;
    });
}

void CallFunc::update(float t) {
    (void)t;
    function_();
}

} // namespace engine
