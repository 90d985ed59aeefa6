/*
 * Makes the target visible on an update whatever the progress value, and does nothing when there
 * is no target.
 */
#include "engine/base/actions/Show.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

Show* Show::create() {
    return createObjectWith(new Show(), [](Show&) { return true; });
}

void Show::update(float t) {
    (void)t;
    if (target_ != nullptr) {
        target_->setVisible(true);
    }
}

} // namespace engine
