/*
 * Resolves a picture name to a sprite frame or a cached texture and leaves the sprite showing it,
 * or hidden when the name is empty or the lookup fails.
 */
#include "engine/ui/WidgetPicture.h"

#include "engine/base/log/Log.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Texture2D.h"
#include "engine/render/textures/TextureCache.h"

namespace engine::ui {

bool loadWidgetPicture(Sprite& sprite, const std::string& name, Widget::TextureResType type,
                       const char* owner) {
    if (name.empty()) {
        sprite.setVisible(false);
        return true;
    }
    if (type == Widget::TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        if (frame != nullptr) {
            sprite.setSpriteFrame(frame);
            sprite.setVisible(true);
            return true;
        }
    } else if (Texture2D* texture = TextureCache::getInstance().addImage(name)) {
        sprite.setTexture(texture);
        // The rectangle spans the texture's full content size from the origin, so the sprite shows
        // the whole file and not a part of it.
        sprite.setTextureRect(Rect(Vec2(), texture->getContentSize()));
        sprite.setVisible(true);
        return true;
    }
    // Both kinds of failed lookup end up here; an empty name also hides the sprite but returns
    // true.
    log("ERROR %s: no picture \"%s\" (%s)", owner, name.c_str(),
        type == Widget::TextureResType::PLIST ? "sprite frame" : "file");
    sprite.setVisible(false);
    return false;
}

} // namespace engine::ui
