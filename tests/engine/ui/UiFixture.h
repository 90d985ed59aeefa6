#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventTouch.h"
#include "engine/base/events/Touch.h"
#include "engine/base/objects/Ref.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Color4B.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Texture2D.h"
#include "engine/ui/Widget.h"

namespace uitest {

/// One finger: each down() is a new touch, as the platforms make them; phases go through the
/// Director's event dispatcher.
class Finger {
public:
    explicit Finger(int id = 0) : id_(id) {}

    void down(float x, float y) {
        touch_ = engine::RefPtr<engine::Touch>(engine::Touch::create());
        touch_->setTouchInfo(id_, x, y);
        send(engine::EventTouch::EventCode::BEGAN);
    }
    void move(float x, float y) {
        touch_->setTouchInfo(id_, x, y);
        send(engine::EventTouch::EventCode::MOVED);
    }
    void up() { send(engine::EventTouch::EventCode::ENDED); }
    void cancel() { send(engine::EventTouch::EventCode::CANCELLED); }
    engine::Touch* touch() const { return touch_.get(); }

private:
    void send(engine::EventTouch::EventCode code) {
        engine::EventTouch event(code);
        event.setTouches({touch_.get()});
        engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

    int id_;
    engine::RefPtr<engine::Touch> touch_;
};

/// A clean Director at 1280 x 720 drawing through a recording device, a running scene, and
/// sprite frames made on demand. Every engine object made by a test must be gone at the end.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        auto device = std::make_unique<engine::RecordingDevice>(1280, 720);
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
        director()->reset();
        liveBefore_ = engine::Ref::getLiveObjectCount();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }

    void TearDown() override {
        director()->reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        EXPECT_EQ(engine::Ref::getLiveObjectCount(), liveBefore_) << "engine objects leaked";
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frames(int count) { director()->runHeadless(count); }

    /// A sprite frame of its own solid texture under the name; returns the texture.
    static engine::Texture2D* addFrame(const std::string& name, int width, int height,
                                       engine::Color4B color = {255, 255, 255, 255}) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = color.r;
            pixels[i + 1] = color.g;
            pixels[i + 2] = color.b;
            pixels[i + 3] = color.a;
        }
        auto* texture = new engine::Texture2D();
        texture->initWithData(pixels.data(), width, height);
        texture->autorelease();
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::createWithTexture(
                texture, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
            name);
        return texture;
    }

    /// The textures drawn in one new frame, in order.
    std::vector<engine::RenderDevice::Handle> drawnTextures() {
        device_->clearDrawCalls();
        director()->mainLoop();
        std::vector<engine::RenderDevice::Handle> textures;
        for (const auto& call : device_->getDrawCalls()) {
            textures.push_back(call.texture);
        }
        return textures;
    }

    /// Records the touch events a widget reports, as "began", "moved", "ended", "canceled".
    static void journalTouches(engine::ui::Widget* widget, std::vector<std::string>& journal) {
        widget->addTouchEventListener(
            [&journal](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                using Type = engine::ui::Widget::TouchEventType;
                journal.push_back(type == Type::BEGAN   ? "began"
                                  : type == Type::MOVED ? "moved"
                                  : type == Type::ENDED ? "ended"
                                                        : "canceled");
            });
    }

    engine::Scene* scene = nullptr;
    engine::RecordingDevice* device_ = nullptr;

private:
    size_t liveBefore_ = 0;
};

} // namespace uitest
