#pragma once

#include <string>

#include "engine/base/math/Rect.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/Vertex.h"
#include "engine/render/shaders/GLProgramState.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

/// A textured quad: a rectangle of a texture, or a sprite frame of a sheet (rotated and
/// trimmed frames are shown upright at their original size, the trimmed picture at its offset).
/// The content size is the original size; the anchor is the middle by default.
///
/// Colour: the displayed colour and opacity tint the texture (straight alpha, blend
/// ALPHA_NON_PREMULTIPLIED by default). Program: the standard position-texture-colour program's
/// shared state unless setGLProgramState gives another; vertices reach the program in world
/// space (the renderer batches sprites), so u_MVMatrix is the camera's view.
///
/// A sprite outside the visiting camera's view queues nothing.
class Sprite : public Node {
public:
    static Sprite* create();
    /// A picture file through the TextureCache; null (logged) when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// From the SpriteFrameCache; null (logged) for an unknown name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    using Node::init;
    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    /// Shows the whole texture (null: nothing is drawn).
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_.get(); }
    /// The rectangle of the texture to show (pixels from the top-left), as displayed; with
    /// `rotated` it is stored turned 90 degrees clockwise. The content size becomes
    /// `untrimmedSize` (the rectangle's size when omitted).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    void setSpriteFrame(SpriteFrame* frame);
    /// From the SpriteFrameCache; an unknown name is logged and changes nothing.
    void setSpriteFrame(const std::string& frameName);
    /// A new frame describing what is shown now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// Null restores the default program state.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return programState_.get(); }
    /// A program state of its own for the program.
    void setGLProgram(GLProgram* program);

    /// The corners in the sprite's content space.
    const VertexQuad& getQuad() const { return quad_; }
    /// The offset of the trimmed rectangle inside the content (pixels from the lower-left).
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite() = default;
    ~Sprite() override = default;
    void updateColor() override;
    /// Queues the quad without asking whether the camera sees it: for kinds that cull their
    /// own way.
    void addQuadCommand(Renderer* renderer, const Mat4& transform, uint32_t flags);

private:
    void setVertexRect(const Rect& rect);
    void setTextureCoords(const Rect& rect);
    void updateQuadPositions();

    RefPtr<Texture2D> texture_;
    RefPtr<GLProgramState> programState_;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffsetPositionFromCenter_;
    Vec2 offsetPosition_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    VertexQuad quad_;
    TrianglesCommand command_;
};

} // namespace engine
