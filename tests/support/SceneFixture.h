#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/events/KeyCode.h"
#include "engine/base/scene/Node.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Color4B.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/textures/Texture2D.h"
#include "support/DirectorFixture.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace engine::ui {
class Widget;
} // namespace engine::ui

namespace testsupport {

/// Tests that run scenes (renderer, widgets, the game's own): a clean Director at 1280 x 720
/// drawing through a fresh recording device, a folder of the test's own first on the search
/// path, a recording host for the game's services and key presses; touches come from Finger.
/// No scene runs until the test makes one. Every engine object a test makes must be gone at
/// the end, once the textures and sprite frames left in the caches are let go of.
class SceneFixture : public DirectorFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void releaseCaches() override;

    /// One frame; the draws it made.
    const std::vector<engine::RecordingDevice::DrawCall>& drawFrame();
    /// Names of the nodes that one frame's draws were for, in order ("?" for none).
    std::vector<std::string> drawnOwners();
    /// The textures that one frame's draws used, in order.
    std::vector<engine::RenderDevice::Handle> drawnTextures();

    /// The test's folder; its files go with it, their textures with the test.
    const TempFolder& folder() const { return folder_; }
    /// Scene tests of the game hand it to Platform::setHost.
    const std::shared_ptr<RecordingHost>& host() const { return host_; }

    /// A key going down or up, as the platforms report it.
    static void sendKey(engine::KeyCode key, bool pressed);
    /// A key pressed and released.
    static void tapKey(engine::KeyCode key);

    /// PNG bytes of a picture of one colour.
    static std::vector<uint8_t> solidPng(int width, int height, engine::Color4B color);
    /// A solid-colour texture of its own (not cached).
    static engine::Texture2D* solidTexture(int width, int height, engine::Color4B color);
    /// A sprite frame of its own solid texture under the name; returns the texture.
    static engine::Texture2D* addFrame(const std::string& name, int width, int height,
                                       engine::Color4B color = {255, 255, 255, 255});
    /// Records the touch events a widget reports, as "began", "moved", "ended", "canceled".
    static void journalTouches(engine::ui::Widget* widget, std::vector<std::string>& journal);

    engine::RecordingDevice* device_ = nullptr;

private:
    TempFolder folder_;
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    std::vector<std::string> searchPaths_;
};

} // namespace testsupport
