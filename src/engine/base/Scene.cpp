/*
 * Creates scenes whose init() takes the director's window size, not the visible size, as content
 * size.
 */
#include "engine/base/Scene.h"

#include "engine/base/CreateObject.h"
#include "engine/base/Director.h"

namespace engine {

Scene* Scene::create() {
    return createObject<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
