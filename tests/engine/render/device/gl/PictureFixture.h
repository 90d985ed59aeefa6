#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/scene/Director.h"
#include "engine/render/device/gl/GLDevice.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Image.h"
#include "support/OffscreenGL.h"
#include "support/SceneFixture.h"

namespace rendertest {

/// Picture tests: frames drawn by OpenGL ES on Mesa's software renderer (EGL surfaceless) into
/// a 320 x 180 target, the design size as well, so design points are pixels. Skipped where no
/// such context can be made. Checks look at properties (a colour at a known place, where ink
/// is), never at whole images, since llvmpipe differs slightly between CPUs.
class PictureTest : public testsupport::SceneFixture {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 180;

    void SetUp() override {
        SceneFixture::SetUp();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(WIDTH, HEIGHT);
        director->setDesignResolutionSize(WIDTH, HEIGHT);
        std::string whyNot;
        if (!testsupport::OffscreenGL::use<WIDTH, HEIGHT>(&whyNot)) {
            GTEST_SKIP() << whyNot;
        }
        device_ = nullptr; // the recording device went with the switch
        engine::Renderer::getInstance()->setClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        gl_ = true;
    }

    void TearDown() override {
        if (gl_) {
            testsupport::OffscreenGL::release();
        }
        SceneFixture::TearDown();
    }

    /// Runs `frames` frames and reads the last one back.
    engine::Image frame(int frames = 1) {
        engine::Director::getInstance()->runHeadless(frames);
        engine::Image image;
        EXPECT_TRUE(engine::Renderer::getInstance()->captureFrame(image));
        return image;
    }

    /// The pixel at design point (x, y), y up.
    static engine::Color4B at(const engine::Image& image, int x, int y) {
        return image.getPixel(x, image.getHeight() - 1 - y);
    }

    /// The box (design points, y up) of the pixels that pass; empty (maxX < minX) when none.
    struct Box {
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
        bool empty() const { return maxX < minX; }
    };
    static Box inkBox(const engine::Image& image,
                      const std::function<bool(const engine::Color4B&)>& pass) {
        Box box;
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                if (pass(at(image, x, y))) {
                    box.minX = std::min(box.minX, x);
                    box.maxX = std::max(box.maxX, x);
                    box.minY = std::min(box.minY, y);
                    box.maxY = std::max(box.maxY, y);
                }
            }
        }
        return box;
    }

private:
    bool gl_ = false;
};

} // namespace rendertest
