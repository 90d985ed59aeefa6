/*
 * Keeps one textured quad in step with a texture, a rectangle on it, rotation, flips and trimming,
 * and queues it for drawing. The create functions lead through an init function to
 * setTextureRect(), which rebuilds content size, rectangle, texture coordinates, corner positions
 * and colour in that order; new frames and flips take the same path. draw() computes no geometry:
 * it only culls and passes on the finished quad, so whatever changes an input must also refresh
 * the quad.
 */
#include "engine/render/sprites/Sprite.h"

#include <utility>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/shaders/GLProgramState.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return createObjectWith(new Sprite(), [](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return createObjectWith(new Sprite(), [&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createObjectWith(new Sprite(), [&](Sprite& s) {
        Texture2D* texture = TextureCache::getInstance().addImage(filename);
        // The initWithTexture() that takes a rectangle accepts a null texture and succeeds, so a
        // failed load has to be caught here.
        return texture != nullptr && s.initWithTexture(texture, rect);
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createObjectWith(new Sprite(), [&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createObjectWith(new Sprite(),
                            [&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createObjectWith(new Sprite(), [&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createObjectWith(new Sprite(),
                            [&](Sprite& s) { return s.initWithSpriteFrameName(frameName); });
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    programState_ = RefPtr<GLProgramState>(Renderer::getInstance()->getDefaultProgramState());
    // Leaves an empty rectangle, which draw() skips and which setTexture() takes as the sign to
    // show a whole texture.
    setTextureRect(Rect());
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) {
        log("ERROR Sprite: no picture \"%s\"", filename.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (texture == nullptr) {
        log("ERROR Sprite: no texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // init() must come first, because it resets the rectangle to empty.
    if (!init()) {
        return false;
    }
    // The texture has to be in place before setTextureRect(): without one, setTextureCoords()
    // returns early and the coordinates would stay unset.
    texture_ = RefPtr<Texture2D>(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        log("ERROR Sprite: no sprite frame");
        return false;
    }
    // This lays the frame out as if it were untrimmed; setSpriteFrame() below then adds the trim
    // offset and the untrimmed size.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        log("ERROR Sprite: no sprite frame \"%s\"", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// --- Texture and frame ---------------------------------------------------------------------------

void Sprite::setTexture(Texture2D* texture) {
    // Must be read before texture_ is replaced.
    const bool hadNone = !texture_;
    texture_ = RefPtr<Texture2D>(texture);
    // A sprite from create() given a 64 x 32 texture shows all of it. One that already shows a 16
    // x 16 rectangle keeps that rectangle and its content size; only the coordinates are worked
    // out again for the new texture's dimensions.
    if (texture != nullptr && hadNone && rect_.size.width == 0 && rect_.size.height == 0) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    } else {
        setTextureCoords(rect_);
    }
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::getInstance().addImage(filename));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The order matters: setTextureCoords() reads rectRotated_, and updateQuadPositions() reads both
// the content size and rect_.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);
    updateQuadPositions();
    updateColor();
}

void Sprite::setVertexRect(const Rect& rect) {
    rect_ = rect;
}

void Sprite::setTextureCoords(const Rect& rect) {
    // There is no size to divide by, so the previous coordinates stay.
    if (!texture_ || texture_->getPixelsWide() == 0 || texture_->getPixelsHigh() == 0) {
        return;
    }
    const float width = static_cast<float>(texture_->getPixelsWide());
    const float height = static_cast<float>(texture_->getPixelsHigh());
    // The region as stored: a rotated frame occupies h x w on the texture.
    const float storedW = rectRotated_ ? rect.size.height : rect.size.width;
    const float storedH = rectRotated_ ? rect.size.width : rect.size.height;
    const float left = rect.origin.x / width;
    const float right = (rect.origin.x + storedW) / width;
    const float top = rect.origin.y / height;
    const float bottom = (rect.origin.y + storedH) / height;
    TexCoord tl{left, top}, bl{left, bottom}, tr{right, top}, br{right, bottom};
    // A 40 x 30 rectangle at (10, 20) on a 100 x 100 texture is stored 30 wide and 40 high: left
    // 0.1, right 0.4, top 0.2, bottom 0.6. The displayed top-left corner then reads (0.4, 0.2) and
    // the top-right (0.4, 0.6).
    if (rectRotated_) {
        // Turned 90 degrees clockwise on the sheet: the picture's top edge is the stored
        // region's right edge, its left edge the stored top edge.
        tl = {right, top};
        tr = {right, bottom};
        bl = {left, top};
        br = {left, bottom};
    }
    // Flips come after the turn, so they swap corners as displayed, however the picture is stored.
    if (flippedX_) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (flippedY_) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    quad_.tl.texCoord = tl;
    quad_.bl.texCoord = bl;
    quad_.tr.texCoord = tr;
    quad_.br.texCoord = br;
}

// Places the trimmed rectangle inside the content. Content 100 x 80, rectangle 60 x 40 and offset
// (5, -10) give x = 20 + 5 = 25 and y = 20 - 10 = 10, so the quad spans (25, 10) to (85, 50).
// Flipped in x, the offset becomes -5 and the quad starts at 15, which leaves on the left the
// margin that was on the right.
void Sprite::updateQuadPositions() {
    const Size& content = getContentSize();
    Vec2 offset = unflippedOffsetPositionFromCenter_;
    if (flippedX_) {
        offset.x = -offset.x;
    }
    if (flippedY_) {
        offset.y = -offset.y;
    }
    offsetPosition_ = Vec2((content.width - rect_.size.width) / 2.0f + offset.x,
                           (content.height - rect_.size.height) / 2.0f + offset.y);
    const float x1 = offsetPosition_.x;
    const float y1 = offsetPosition_.y;
    const float x2 = x1 + rect_.size.width;
    const float y2 = y1 + rect_.size.height;
    // Positions have y up, while texture coordinates grow downwards from the top of the picture.
    quad_.tl.position = Vec3(x1, y2, 0);
    quad_.bl.position = Vec3(x1, y1, 0);
    quad_.tr.position = Vec3(x2, y2, 0);
    quad_.br.position = Vec3(x2, y1, 0);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null changes nothing; the overload taking a name relies on this when the cache has no such
    // frame.
    if (frame == nullptr) {
        return;
    }
    // Offset and texture are set before setTextureRect(), which reads both while it rebuilds the
    // quad.
    unflippedOffsetPositionFromCenter_ = frame->getOffset();
    if (frame->getTexture() != texture_.get()) {
        texture_ = RefPtr<Texture2D>(frame->getTexture());
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) {
        return nullptr;
    }
    // The offset is passed unflipped, because flips belong to the sprite and are applied again
    // when a frame is set.
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_,
                                          unflippedOffsetPositionFromCenter_, getContentSize());
}

// Compares by value except for the texture, so another frame object describing the same region
// also matches. The untrimmed size and the sprite's flips play no part.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame != nullptr && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ &&
           frame->getOffset() == unflippedOffsetPositionFromCenter_;
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ != flipped) {
        flippedX_ = flipped;
        // A flip alters both the texture coordinates and the trim offset, so the quad is rebuilt.
        // Passing the current content size keeps a trimmed frame at its untrimmed size.
        setTextureRect(rect_, rectRotated_, getContentSize());
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ != flipped) {
        flippedY_ = flipped;
        setTextureRect(rect_, rectRotated_, getContentSize());
    }
}

void Sprite::setGLProgramState(GLProgramState* state) {
    // Null falls back to the same shared state that init() sets.
    programState_ = RefPtr<GLProgramState>(
        state != nullptr ? state : Renderer::getInstance()->getDefaultProgramState());
}

void Sprite::setGLProgram(GLProgram* program) {
    setGLProgramState(GLProgramState::create(program));
}

void Sprite::updateColor() {
    const Color3B& colour = getDisplayedColor();
    // The colour is not multiplied by the opacity, as the default ALPHA_NON_PREMULTIPLIED blend
    // expects.
    const Color4B c(colour, getDisplayedOpacity());
    quad_.tl.color = c;
    quad_.bl.color = c;
    quad_.tr.color = c;
    quad_.br.color = c;
}

// --- Drawing -------------------------------------------------------------------------------------

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr || !texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) {
        return;
    }
    const Size& content = getContentSize();
    // The test uses the full content size, so the transparent margin of a trimmed frame counts as
    // part of the sprite.
    if (!renderer->checkVisibility(transform, content.width, content.height)) {
        return;
    }
    addQuadCommand(renderer, transform, flags);
}

void Sprite::addQuadCommand(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Checked again because subclasses call this directly, without going through draw() above.
    if (renderer == nullptr || !texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) {
        return;
    }
    // Passing the address of tl with a count of 4 relies on VertexQuad holding its four corners
    // next to each other, tl first.
    command_.init(getGlobalZOrder(), texture_->getName(), programState_.get(), blend_,
                  {&quad_.tl, TrianglesCommand::QUAD_INDICES, 4, 6}, transform, flags);
    command_.setOwner(this);
    renderer->addCommand(&command_);
}

} // namespace engine
