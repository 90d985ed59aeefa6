#pragma once

#include "engine/base/scene/Layer.h"
#include "engine/render/pipeline/BlendFunc.h"
#include "engine/render/pipeline/Color4B.h"
#include "engine/render/pipeline/TrianglesCommand.h"
#include "engine/render/pipeline/Vertex.h"

namespace engine {

/// A layer filled with one colour (its colour and opacity). Its size is the design size unless
/// given, so at the origin it fills the screen whatever cover-and-crop shows of the design
/// area. Subclasses may colour the corners one by one (LayerGradient).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    using Layer::init;
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setContentSize(const Size& size) override;
    void changeWidth(float width);
    void changeHeight(float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor() = default;
    ~LayerColor() override = default;
    void updateColor() override;
    /// Corner colours in VertexQuad order (tl, bl, tr, br).
    Color4B cornerColors_[4];

private:
    void updatePositions();

    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    VertexQuad quad_;
    TrianglesCommand command_;
};

} // namespace engine
