/*
 * Lets render tests check the list of draw calls a frame makes, with no graphics context. SetUp
 * installs the recording device in the Renderer and connects the Renderer to the Director. A test
 * then fills the scene from runScene() and calls drawFrame(), which empties the record, runs one
 * main loop and returns the new calls; drawnOwners() reduces them to node names. Director and
 * Renderer are singletons, so the Director is reset before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/scene/Director.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/Texture2D.h"

namespace rendertest {

/// A clean Director drawing through a fresh recording device of 1280 x 720.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        auto device = std::make_unique<engine::RecordingDevice>(1280, 720);
        // Taken before the move, which leaves the unique_ptr empty. The Renderer owns the device,
        // so this pointer is good only until another device is set.
        device_ = device.get();
        engine::Renderer::getInstance()->setDevice(std::move(device));
        director()->setSceneRenderer(engine::Renderer::getInstance());
    }

    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }

    /// One frame; the draws it made.
    const std::vector<engine::RecordingDevice::DrawCall>& drawFrame() {
        // Without this the calls of earlier frames would be counted again. It also empties the
        // list returned last time, so copy what must be compared between frames.
        device_->clearDrawCalls();
        director()->mainLoop();
        return device_->getDrawCalls();
    }

    /// Names of the nodes that the frame's draws were for, in order.
    std::vector<std::string> drawnOwners() {
        std::vector<std::string> names;
        for (const auto& call : drawFrame()) {
            // A draw without an owner still gets an entry, so the list has one name for each draw.
            names.push_back(call.owner != nullptr ? call.owner->getName() : "?");
        }
        return names;
    }

    /// A solid-colour texture of its own (not cached).
    static engine::Texture2D* solidTexture(int width, int height, engine::Color4B color) {
        // The cast comes first so that the whole product is computed in size_t and not in int.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = color.r;
            pixels[i + 1] = color.g;
            pixels[i + 2] = color.b;
            pixels[i + 3] = color.a;
        }
        auto* texture = new engine::Texture2D();
        texture->initWithData(pixels.data(), width, height);
        // Gives up the reference that new created. A test that needs the texture for longer must
        // have something retain it, such as a sprite that uses it.
        texture->autorelease();
        return texture;
    }

    engine::RecordingDevice* device_ = nullptr;
};

} // namespace rendertest
