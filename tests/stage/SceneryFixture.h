#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shared/Vec3.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/textures/Texture2D.h"
#include "modules/ArchitectureComponent.h"
#include "modules/Entity.h"
#include "modules/NatureComponent.h"
#include "stage/ArchitectureHandler.h"
#include "stage/NatureHandler.h"
#include "support/SceneFixture.h"

namespace stagetest {

/// Scenery on the recording device: every vegetation and temple frame of its own texture, so
/// that a draw or a sprite tells which picture it shows; the fog shaders from the assets; the
/// terrain textures for the hill layers.
class SceneryFixture : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils::getInstance().addSearchPath(TAVELORN_ASSETS_DIR "/common/shaders");
        folder().write("rock.png", solidPng(8, 8, {120, 90, 60, 255}));
        folder().write("grass_layer.png", solidPng(8, 8, {60, 160, 40, 255}));
        for (size_t i = 0; i < tavelorn::NatureHandler::SPRITE_NAMES.size(); ++i) {
            const std::string name = tavelorn::NatureHandler::SPRITE_NAMES[i];
            frameOf_[addFrame(name, 100, 200)] = name;
        }
        for (int n = tavelorn::ArchitectureHandler::first_temple;
             n <= tavelorn::ArchitectureHandler::last_temple; ++n) {
            const std::string name = "temple_" + std::to_string(n) + ".png";
            frameOf_[addFrame(name, 300, 250)] = name;
        }
    }

    /// The frame a sprite shows.
    std::string frameOf(const engine::Sprite* sprite) const {
        const auto found = frameOf_.find(sprite->getTexture());
        return found == frameOf_.end() ? "?" : found->second;
    }

    static std::shared_ptr<copperleaf::modules::Entity>
    withNature(const std::vector<tavelorn::Vec3>& items) {
        auto entity = std::make_shared<copperleaf::modules::Entity>();
        entity->addComponent<copperleaf::modules::NatureComponent>()->items = items;
        return entity;
    }

    static std::shared_ptr<copperleaf::modules::Entity>
    withArchitecture(const std::vector<tavelorn::Vec3>& items) {
        auto entity = std::make_shared<copperleaf::modules::Entity>();
        entity->addComponent<copperleaf::modules::ArchitectureComponent>()->items = items;
        return entity;
    }

    /// n items along a gentle slope from x = x0, one every 5 units.
    static std::vector<tavelorn::Vec3> slope(int n, float x0 = 0.0f, float r = 10.0f) {
        std::vector<tavelorn::Vec3> items;
        for (int i = 0; i < n; ++i) {
            const float x = x0 + 5.0f * static_cast<float>(i);
            items.push_back({x, -0.2f * x, r});
        }
        return items;
    }

private:
    std::map<const engine::Texture2D*, std::string> frameOf_;
};

} // namespace stagetest
