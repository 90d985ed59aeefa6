/*
 * Switches the target's visibility off in a single update; nothing is remembered, so stopping does
 * not show it again.
 */
#include "engine/base/actions/Hide.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return createObjectWith(new Hide(), [](Hide&) { return true; });
}

void Hide::update(float t) {
    (void)t;
    if (target_ != nullptr) {
        target_->setVisible(false);
    }
}

} // namespace engine
