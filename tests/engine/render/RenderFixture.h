#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"
#include "engine/render/textures/TextureCache.h"

namespace rendertest {

/// Tests that draw a scene through the recording device: a clean Director, a fresh device and
/// a private folder (first on the search path) for the files a test writes.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        auto device = std::make_unique<engine::RecordingDevice>();
        device_ = device.get();
        engine::Renderer::getInstance()->setDevice(std::move(device));
        char pattern[] = "/tmp/tavelorn-render-XXXXXX";
        folder_ = mkdtemp(pattern);
        folder_ += "/";
        engine::FileUtils::getInstance().addSearchPath(folder_, true);
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        // The files go with the folder, so their textures must not outlive the test.
        engine::TextureCache::getInstance().removeUnusedTextures();
        std::vector<std::string> paths = engine::FileUtils::getInstance().getSearchPaths();
        std::erase(paths, folder_);
        engine::FileUtils::getInstance().setSearchPaths(paths);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        return scene;
    }

    /// Draws the running scene once and returns the draws it made.
    const std::vector<engine::RecordingDevice::DrawCall>& drawFrame() {
        device_->clearDrawCalls();
        engine::Director::getInstance()->runHeadless(1);
        return device_->getDrawCalls();
    }

    /// Writes a file into the test's folder; returns its full path.
    std::string writeFile(const std::string& name, const std::string& content) {
        const std::string path = folder_ + name;
        engine::FileUtils::getInstance().writeStringToFile(content, path);
        return path;
    }
    std::string writeFile(const std::string& name, const std::vector<uint8_t>& content) {
        const std::string path = folder_ + name;
        engine::FileUtils::getInstance().writeDataToFile(content, path);
        return path;
    }

    /// PNG bytes of a picture of one colour.
    static std::vector<uint8_t> solidPng(int width, int height, engine::Color4B color) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = color.r;
            rgba[i + 1] = color.g;
            rgba[i + 2] = color.b;
            rgba[i + 3] = color.a;
        }
        engine::Image image;
        image.initWithRawData(rgba.data(), width, height);
        return image.encodePng();
    }

    engine::RecordingDevice* device_ = nullptr;
    std::string folder_;
};

} // namespace rendertest
