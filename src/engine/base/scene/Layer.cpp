/*
 * Gives a node the Director's visible size once, in init; later changes are not followed here.
 */
#include "engine/base/scene/Layer.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    return createObject<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace engine
