/*
 * Creates layers whose init() takes the director's visible size at that moment as content size.
 */
#include "engine/base/Layer.h"

#include "engine/base/CreateObject.h"
#include "engine/base/Director.h"

namespace engine {

Layer* Layer::create() {
    return createObject<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace engine
