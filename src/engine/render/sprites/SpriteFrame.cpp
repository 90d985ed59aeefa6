/*
 * Builds sprite frames by funnelling the create overloads into the longest one, which makes the
 * object, lets init check and fill it, and returns it autoreleased.
 */
#include "engine/render/sprites/SpriteFrame.h"

#include "engine/base/log/Log.h"
#include "engine/render/textures/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) {
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Describes an untrimmed, unturned picture: a 30x50 rectangle gets a 30x50 original size and a
    // zero offset.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    if (!frame->init(texture, rect, rotated, offset, originalSize)) {
        // The frame is not in the autorelease pool yet, so the reference from new is given back
        // here; doing both would release it twice.
        frame->release();
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (texture == nullptr) {
        log("ERROR SpriteFrame: no texture");
        return false;
    }
    texture_ = RefPtr<Texture2D>(texture);
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

} // namespace engine
