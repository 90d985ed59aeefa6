/*
 * Prepares a Director that draws into a recording device, so tests can check a frame by the draw
 * calls it made. SetUp() runs one warm-up frame before the base fixture's own setup, then puts the
 * test's folder on the search path; TearDown() restores the saved path list. The draw helpers all
 * go through drawFrame(), and the key helpers through the Director's event dispatcher. The picture
 * helpers share one pixel builder, whether they end in PNG bytes, a texture or a cached sprite
 * frame.
 */
#include "support/SceneFixture.h"

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventKeyboard.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/Texture2D.h"
#include "engine/render/textures/TextureCache.h"
#include "engine/ui/Widget.h"

namespace testsupport {

namespace {

// Four bytes per pixel, rows without padding: 2 x 3 pixels give 24 bytes. Casting the width first
// makes the whole product a size_t instead of an int.
std::vector<uint8_t> solidPixels(int width, int height, engine::Color4B color) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = color.r;
        rgba[i + 1] = color.g;
        rgba[i + 2] = color.b;
        rgba[i + 3] = color.a;
    }
    return rgba;
}

} // namespace

void SceneFixture::SetUp() {
    director()->reset();
    auto device = std::make_unique<engine::RecordingDevice>(1280, 720);
    // The renderer takes ownership of the device below; this plain pointer is for drawFrame() and
    // holds only while the renderer keeps that device.
    device_ = device.get();
    engine::Renderer* renderer = engine::Renderer::getInstance();
    renderer->setDevice(std::move(device));
    director()->setSceneRenderer(renderer);
    // Shared objects the renderer makes once (its default camera, white texture, programs)
    // are made by one frame before counting.
    engine::Scene* warmUp = engine::Scene::create();
    warmUp->addChild(engine::Sprite::createWithTexture(renderer->getWhiteTexture()));
    director()->runWithScene(warmUp);
    director()->mainLoop();
    DirectorFixture::SetUp();

    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Taken before the test's folder is added, so that restoring the list in TearDown() also drops
    // the folder.
    searchPaths_ = files.getSearchPaths();
    files.addSearchPath(folder_.path().string(), true);
}

void SceneFixture::TearDown() {
    DirectorFixture::TearDown();
    engine::FileUtils::getInstance().setSearchPaths(searchPaths_);
}

void SceneFixture::releaseCaches() {
    // Frames go before textures: a texture that a cached frame still holds counts as used and
    // would stay.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    // The files go with the folder, so their textures must not outlive the test.
    engine::TextureCache::getInstance().removeUnusedTextures();
}

// The reference is to the device's own list, which the next call clears and fills again; copy it
// to compare two frames.
const std::vector<engine::RecordingDevice::DrawCall>& SceneFixture::drawFrame() {
    device_->clearDrawCalls();
    director()->mainLoop();
    return device_->getDrawCalls();
}

// Runs a frame of its own, as drawnTextures() does, so calling both describes two successive
// frames, not one.
std::vector<std::string> SceneFixture::drawnOwners() {
    std::vector<std::string> names;
    for (const auto& call : drawFrame()) {
        names.push_back(call.owner != nullptr ? call.owner->getName() : "?");
    }
    return names;
}

std::vector<engine::RenderDevice::Handle> SceneFixture::drawnTextures() {
    std::vector<engine::RenderDevice::Handle> textures;
    for (const auto& call : drawFrame()) {
        textures.push_back(call.texture);
    }
    return textures;
}

void SceneFixture::sendKey(engine::KeyCode key, bool pressed) {
    // The event lives on the stack for this one dispatch; a listener must not keep the pointer.
    engine::EventKeyboard event(key, pressed);
    director()->getEventDispatcher()->dispatchEvent(&event);
}

void SceneFixture::tapKey(engine::KeyCode key) {
    sendKey(key, true);
    sendKey(key, false);
}

std::vector<uint8_t> SceneFixture::solidPng(int width, int height, engine::Color4B color) {
    const std::vector<uint8_t> rgba = solidPixels(width, height, color);
    engine::Image image;
    image.initWithRawData(rgba.data(), width, height);
    return image.encodePng();
}

engine::Texture2D* SceneFixture::solidTexture(int width, int height, engine::Color4B color) {
    const std::vector<uint8_t> rgba = solidPixels(width, height, color);
    auto* texture = new engine::Texture2D();
    texture->initWithData(rgba.data(), width, height);
    // Gives up the reference that `new` started with, so the caller owns nothing: a test that
    // needs the texture after the pool is drained must retain it or hand it to something that
    // does.
    texture->autorelease();
    return texture;
}

engine::Texture2D* SceneFixture::addFrame(const std::string& name, int width, int height,
                                          engine::Color4B color) {
    engine::Texture2D* texture = solidTexture(width, height, color);
    // The frame covers the whole texture: a 4 x 2 picture gets Rect(0, 0, 4, 2).
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(
            texture, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
    return texture;
}

void SceneFixture::journalTouches(engine::ui::Widget* widget, std::vector<std::string>& journal) {
    // The listener keeps a reference to the journal, not a copy, so the journal must outlive every
    // touch the widget can still report.
    widget->addTouchEventListener(
        [&journal](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            using Type = engine::ui::Widget::TouchEventType;
            // Whatever is not one of the three named types is written as "canceled".
            journal.push_back(type == Type::BEGAN   ? "began"
                              : type == Type::MOVED ? "moved"
                              : type == Type::ENDED ? "ended"
                                                    : "canceled");
        });
}

} // namespace testsupport
