/*
 * Passes a request to end the view straight to the Director, there being no window to close.
 */
#include "engine/platform/headless/HeadlessView.h"

#include "engine/base/scene/Director.h"

namespace engine {

void HeadlessView::end() {
    Director::getInstance()->end();
}

} // namespace engine
