#pragma once

#include <string>

#include "engine/base/math/Rect.h"
#include "engine/base/math/Size.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/objects/Ref.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

/// A picture on a texture: the rectangle it occupies (pixels from the texture's top-left; its
/// width and height as displayed, before any rotation on the sheet), whether it is stored turned
/// 90 degrees clockwise, and, for a trimmed frame, the size of the original picture and the
/// offset of the trimmed rectangle's centre from the original's centre (y up).
class SpriteFrame : public Ref {
public:
    /// The texture is loaded through the TextureCache; null when it cannot be.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
