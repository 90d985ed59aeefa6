/*
 * Builds an empty scene root sized to the window size the Director reports at that moment.
 */
#include "engine/base/scene/Scene.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    return createObject<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
