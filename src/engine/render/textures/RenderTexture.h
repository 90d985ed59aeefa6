#pragma once

#include <string>

#include "engine/base/math/Mat4.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "engine/render/device/DeviceResource.h"
#include "engine/render/pipeline/Color4F.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/textures/Texture2D.h"

namespace engine {

class Image;

/// An offscreen RGBA target: node trees are drawn into its texture at once, then read back as
/// an Image or saved as PNG. Pixel (0, 0) is the lower-left corner; the tree is drawn with a
/// flat projection of the texture's size, one unit one pixel.
///
///     RenderTexture* target = RenderTexture::create(300, 200);
///     target->beginWithClear(0, 0, 0, 0);
///     target->drawNode(box, Mat4::translation(Vec3(-box->getPositionX(), ...)));
///     target->end();
///     target->saveToFile("item.png");
///
/// As a node it shows its texture (upright) through its sprite.
class RenderTexture : public Node, public DeviceResource {
public:
    /// Null (logged) when the size is not positive or above the maximum texture size.
    static RenderTexture* create(int width, int height);

    using Node::init;
    bool initWithSize(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    /// Draws the node's tree (all cameras' masks) now; `transform` maps the node's parent space
    /// into the texture's pixels. Only between begin and end.
    void drawNode(Node* node, const Mat4& transform = Mat4::IDENTITY);
    void clear(float r, float g, float b, float a);
    void end();

    /// The content, top row first.
    bool newImage(Image& image);
    /// A relative name goes into the writable folder. False (logged) on failure.
    bool saveToFile(const std::string& filename);

    Texture2D* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }

    void recreateDeviceObjects() override;

protected:
    RenderTexture() = default;
    ~RenderTexture() override;

private:
    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;
    RenderDevice::Handle framebuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool began_ = false;
};

} // namespace engine
