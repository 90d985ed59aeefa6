/*
 * Makes its target visible whenever it is updated, whatever the progress t; without a target it
 * does nothing.
 */
#include "engine/base/Show.h"

#include "engine/base/CreateObject.h"
#include "engine/base/Node.h"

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
