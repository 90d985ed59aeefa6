/*
 * Lets nodes be drawn into a texture, which a child sprite then shows like any other picture.
 * Drawing is bracketed: begin() points the renderer and the device at the framebuffer, clear() and
 * drawNode() work only inside the bracket, and end() goes back to the default target. began_
 * guards that order, and a framebuffer_ of 0 means there is none at present. newImage() reads the
 * result back and saveToFile() builds on it.
 */
#include "engine/render/textures/RenderTexture.h"

#include <vector>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"

namespace engine {
namespace {

// Asks the renderer each time, so no device pointer is kept between calls.
RenderDevice& device() {
    return *Renderer::getInstance()->getDevice();
}

} // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createObjectWith(new RenderTexture(), [&](RenderTexture& target) {
        return target.initWithSize(width, height);
    });
}

bool RenderTexture::initWithSize(int width, int height) {
    // The device's own texture limit applies to each side, and the check comes before the pixel
    // buffer is allocated.
    const int maximum = Renderer::getInstance()->getMaxTextureSize();
    if (width <= 0 || height <= 0 || width > maximum || height > maximum) {
        log("ERROR RenderTexture: %dx%d refused (maximum %d)", width, height, maximum);
        return false;
    }
    width_ = width;
    height_ = height;
    // The texture starts from zeroed pixels, so an undrawn target is transparent black and not
    // leftover memory.
    std::vector<uint8_t> clearPixels(static_cast<size_t>(width) * height * 4, 0);
    auto* texture = new Texture2D();
    const bool made = texture->initWithData(clearPixels.data(), width, height);
    texture_ = RefPtr<Texture2D>(texture);
    // Gives back the reference that came from new, leaving texture_ as the holder. This happens
    // before the result is checked, so a failed texture is let go as well.
    texture->release();
    if (!made) {
        return false;
    }
    framebuffer_ = device().createFramebuffer(texture_->getName(), width, height);
    if (framebuffer_ == 0) {
        log("ERROR RenderTexture: the device made no framebuffer of %dx%d", width, height);
        return false;
    }
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    // The texture's first row is the target's bottom row, so the sprite shows it flipped.
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (sprite_ == nullptr) {
        return false;
    }
    sprite_->setFlippedY(true);
    sprite_->setAnchorPoint(Vec2());
    addChild(sprite_);
    return true;
}

RenderTexture::~RenderTexture() {
    // The handle is 0 when initialisation stopped early or when recreateDeviceObjects() ran
    // without a begin() after it.
    if (framebuffer_ != 0) {
        device().deleteFramebuffer(framebuffer_);
    }
}

void RenderTexture::recreateDeviceObjects() {
    // The texture is rebuilt by itself; the framebuffer is remade on the next begin(), when
    // the texture surely has its new handle.
    framebuffer_ = 0;
}

// Starts drawing into the texture. Brackets of two targets cannot be nested, because end() returns
// to the default framebuffer and not to the one bound before.
void RenderTexture::begin() {
    if (began_) {
        log("ERROR RenderTexture: begin while already begun");
        return;
    }
    if (framebuffer_ == 0 && texture_) {
        framebuffer_ = device().createFramebuffer(texture_->getName(), width_, height_);
    }
    began_ = true;
    // The renderer's target size and the device's viewport are set together, so both match the
    // texture and not the window.
    Renderer::getInstance()->setTargetSize(width_, height_);
    device().bindFramebuffer(framebuffer_);
    device().setViewport(0, 0, width_, height_);
    // A scissor rectangle left over from earlier drawing would otherwise clip the texture.
    device().setScissor(false);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!began_) {
        log("ERROR RenderTexture: clear outside begin and end");
        return;
    }
    // In GL a depth clear obeys the depth write mask, so depth is switched on around the clear and
    // off again afterwards.
    device().setDepthTest(true, true);
    device().clear(true, Color4F(r, g, b, a), true, true);
    device().setDepthTest(false, false);
}

// Needs an open bracket and a node; without either it logs and draws nothing. Each call sets up
// its own camera, sized to the target, and can be repeated to draw several nodes into one picture.
void RenderTexture::drawNode(Node* node, const Mat4& transform) {
    if (!began_ || node == nullptr) {
        log("ERROR RenderTexture: drawNode outside begin and end");
        return;
    }
    // A flat camera one pixel per unit, seeing every camera mask.
    Camera* camera = Camera::createOrthographic(static_cast<float>(width_),
                                                static_cast<float>(height_), -1024.0f, 1024.0f);
    if (camera == nullptr) {
        return;
    }
    camera->setCameraFlag(static_cast<CameraFlag>(0xFFFF));
    // The node is visited as a root: its parent's world transform comes from `transform`.
    Renderer::getInstance()->renderCameraPass(node, camera, transform, false);
}

void RenderTexture::end() {
    if (!began_) {
        log("ERROR RenderTexture: end without begin");
        return;
    }
    began_ = false;
    device().bindFramebuffer(0);
    int width = 0;
    int height = 0;
    // The size is asked for again and not remembered from begin(), so a default target resized in
    // between gets the right viewport.
    device().getDefaultTargetSize(width, height);
    Renderer::getInstance()->setTargetSize(width, height);
    device().setViewport(0, 0, width, height);
}

// Call it after end(), since it leaves the default framebuffer bound. Right after
// recreateDeviceObjects() it fails until a begin() has made a new framebuffer.
bool RenderTexture::newImage(Image& image) {
    if (framebuffer_ == 0) {
        log("ERROR RenderTexture: nothing to read");
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    device().bindFramebuffer(framebuffer_);
    const bool read = device().readPixels(0, 0, width_, height_, pixels.data());
    device().bindFramebuffer(0);
    // Image has its own limit of 8192 a side, so a larger target cannot be read back even if the
    // device allows it.
    if (!read || !image.initWithRawData(pixels.data(), width_, height_)) {
        log("ERROR RenderTexture: the pixels could not be read back");
        return false;
    }
    // The read delivers the bottom row first, while Image keeps the top row first.
    image.flipVertically();
    return true;
}

bool RenderTexture::saveToFile(const std::string& filename) {
    Image image;
    if (!newImage(image)) {
        return false;
    }
    // A name starting with '/' is taken as a full path; any other, such as "shot.png", is appended
    // to the writable directory.
    const std::string path = !filename.empty() && filename.front() == '/'
                                 ? filename
                                 : FileUtils::getInstance().getWritablePath() + filename;
    return image.saveToFile(path);
}

} // namespace engine
