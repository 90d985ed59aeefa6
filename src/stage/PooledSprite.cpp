/*
 * Makes the sprite with the class's own operator new, so its storage comes from the fixed pool.
 */
#include "stage/PooledSprite.h"

#include "engine/base/objects/CreateObject.h"

namespace tavelorn {

PooledSprite* PooledSprite::createWithSpriteFrameName(const std::string& frameName) {
    return engine::createObjectWith(new PooledSprite(), [&](PooledSprite& sprite) {
        return sprite.initWithSpriteFrameName(frameName);
    });
}

} // namespace tavelorn
