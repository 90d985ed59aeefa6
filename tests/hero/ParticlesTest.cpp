// The hand-switched particle effect (the slide dust, the boulder's rumble): switching it on
// starts its duration over, switching it off lets live particles play out.
#include "hero/Particles.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/scene/Scene.h"
#include "support/DirectorFixture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace tavelorn {
namespace {

class ParticlesTest : public testsupport::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        scene_ = runScene();
    }

    /// Half a second of emission, particles living 0.25 s, no texture (a white square).
    std::string burstFile() const {
        auto real = [](const std::string& key, double value) {
            return "<key>" + key + "</key><real>" + std::to_string(value) + "</real>\n";
        };
        return folder_.write(
            "burst.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
                real("maxParticles", 10) + real("duration", 0.5) + real("particleLifespan", 0.25) +
                real("startParticleSize", 4) + real("finishParticleSize", -1) +
                real("startColorAlpha", 1) + real("finishColorAlpha", 1) +
                real("blendFuncSource", 770) + real("blendFuncDestination", 771) +
                "</dict>\n</plist>\n");
    }

    Particles* make() {
        Particles* particles = Particles::create(burstFile());
        if (particles != nullptr) {
            particles->setRandomSeed(3);
            scene_->addChild(particles);
        }
        return particles;
    }

    void releaseCaches() override {}

    testsupport::TempFolder folder_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(ParticlesTest, AMissingOrBrokenFileGivesNoEffect) {
    for (const std::string& content : {std::string(), std::string("<plist><dict>")}) {
        testsupport::LogCapture log;
        const std::string path = content.empty() ? folder_.file("missing.plist")
                                                 : folder_.write("broken.plist", content);
        EXPECT_EQ(Particles::create(path), nullptr) << path;
        EXPECT_FALSE(log.lines().empty()) << path;
    }
}

TEST_F(ParticlesTest, SwitchingOnStartsTheDurationOverAndOffLetsParticlesPlayOut) {
    allowCachedObjects(); // the effect's white square stays in the renderer's cache
    Particles* particles = make();
    ASSERT_NE(particles, nullptr);
    frames(60); // past the half second of emission
    EXPECT_FALSE(particles->isActive());
    EXPECT_EQ(particles->getParticleCount(), 0u);

    struct Step {
        bool on;
        int frames;
        bool active;
        bool alive; // some particle alive after the frames
    };
    const Step steps[] = {
        {true, 6, true, true},     // on again although the duration had passed
        {false, 1, false, true},   // live particles play out...
        {false, 20, false, false}, // ...and no new ones come
        {true, 50, false, false},  // a full run of the duration ends by itself
    };
    for (const Step& s : steps) {
        particles->setActive(s.on);
        EXPECT_EQ(particles->getElapsed(), 0.0f);
        frames(s.frames);
        EXPECT_EQ(particles->isActive(), s.active) << s.on << " " << s.frames;
        EXPECT_EQ(particles->getParticleCount() > 0, s.alive) << s.on << " " << s.frames;
    }
}

} // namespace
} // namespace tavelorn
