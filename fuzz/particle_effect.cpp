// Any bytes as a particle file: read it, unpack its embedded picture, make the system and run
// it for a while, drawing its quads. Bad values must become defaults, never a crash or a
// runaway allocation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/log/Log.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/render/particles/ParticleFile.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/plist/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    engine::PlistValue root;
    if (!engine::PropertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                     root, "fuzz.plist") ||
        !root.isDictionary()) {
        return 0;
    }
    engine::ParticleConfig config;
    if (!engine::ParticleFile::read(root.asDictionary(), "fuzz.plist", config)) {
        return 0;
    }
    // Big counts are capped by the system; keep the run short anyway.
    const engine::RefPtr<engine::ParticleSystem> system(
        engine::ParticleSystem::createWithConfig(config));
    if (!system) {
        return 0;
    }
    system->setRandomSeed(1);
    for (int frame = 0; frame < 30; ++frame) {
        system->update(1.0f / 60.0f);
    }
    system->draw(nullptr, engine::Mat4::IDENTITY, 0);
    return 0;
}
