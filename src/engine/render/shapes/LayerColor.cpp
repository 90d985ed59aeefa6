/*
 * Draws a rectangle of the node's content size as one quad with the renderer's white texture.
 * setContentSize() rewrites the quad's positions and updateColor() its vertex colours, so draw()
 * only has to submit quad_.
 */
#include "engine/render/shapes/LayerColor.h"

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Director.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createObjectWith(new LayerColor(), [](LayerColor& layer) { return layer.init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createObjectWith(new LayerColor(),
                            [&](LayerColor& layer) { return layer.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createObjectWith(new LayerColor(), [&](LayerColor& layer) {
        return layer.initWithColor(color, width, height);
    });
}

bool LayerColor::init() {
    // Without a colour the layer starts as transparent black.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    // The design size, not the visible size: at the origin it covers the visible area
    // wherever cover-and-crop puts it (the visible origin is not 0 when the sides are cropped).
    const Size design = Director::getInstance()->getWinSize();
    return initWithColor(color, design.width, design.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // White, opaque corners are neutral in updateColor(): c * 255 / 255 gives back c.
    for (Color4B& corner : cornerColors_) {
        corner = Color4B(255, 255, 255, 255);
    }
    // The colour is split: its RGB becomes the node's colour and its alpha the node's opacity.
    Node::setColor(Color3B(color.r, color.g, color.b));
    Node::setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

// Size changes must come through here for the quad to follow; changeWidth() and changeHeight() do
// so as well.
void LayerColor::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    updatePositions();
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, getContentSize().height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(getContentSize().width, height));
}

// The quad starts at the node's origin, its bottom left corner, while the texture's v runs from 0
// at the top to 1 at the bottom.
void LayerColor::updatePositions() {
    const Size& size = getContentSize();
    quad_.tl.position = Vec3(0, size.height, 0);
    quad_.bl.position = Vec3(0, 0, 0);
    quad_.tr.position = Vec3(size.width, size.height, 0);
    quad_.br.position = Vec3(size.width, 0, 0);
    quad_.tl.texCoord = {0, 0};
    quad_.bl.texCoord = {0, 1};
    quad_.tr.texCoord = {1, 0};
    quad_.br.texCoord = {1, 1};
}

void LayerColor::updateColor() {
    // Corner colours tint the node's own colour and opacity.
    const Color3B& c = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    // This order has to match cornerColors_, or a gradient's colours land on the wrong corners.
    Vertex* corners[4] = {&quad_.tl, &quad_.bl, &quad_.tr, &quad_.br};
    for (int i = 0; i < 4; ++i) {
        // Integer scaling that rounds down: a channel of 200 with a corner value of 128 gives 100.
        const Color4B& k = cornerColors_[i];
        corners[i]->color = Color4B(
            static_cast<uint8_t>(c.r * k.r / 255), static_cast<uint8_t>(c.g * k.g / 255),
            static_cast<uint8_t>(c.b * k.b / 255), static_cast<uint8_t>(opacity * k.a / 255));
    }
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr) {
        return;
    }
    const Size& size = getContentSize();
    // An empty or invisible rectangle adds no command.
    if (size.width <= 0 || size.height <= 0 ||
        !renderer->checkVisibility(transform, size.width, size.height)) {
        return;
    }
    // The four vertices are read onwards from tl, so this relies on VertexQuad holding its corners
    // one after another. Six indices make the two triangles.
    command_.init(getGlobalZOrder(), renderer->getWhiteTexture()->getName(),
                  renderer->getDefaultProgramState(), blend_,
                  {&quad_.tl, TrianglesCommand::QUAD_INDICES, 4, 6}, transform, flags);
    command_.setOwner(this);
    renderer->addCommand(&command_);
}

} // namespace engine
