// Any bytes as a glTF binary model: load it, pose it with each of its animations and build its
// drawable parts. Every index and byte range of a hostile file must be refused with a log line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/log/Log.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/render/model3d/Animation3D.h"
#include "engine/render/model3d/GltfLoader.h"
#include "engine/render/model3d/Sprite3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::vector<uint8_t> bytes(data, data + size);
    const auto model = engine::GltfLoader::load(bytes, "fuzz.glb");
    if (!model) {
        return 0;
    }
    const engine::RefPtr<engine::Sprite3D> sprite(engine::Sprite3D::createWithModel(model));
    for (const auto& animation : model->animations) {
        const engine::RefPtr<engine::Animation3D> clip(
            engine::Animation3D::createWithModel(model, animation.name));
        if (!clip) {
            continue;
        }
        for (float t : {-1.0f, 0.0f, clip->getDuration() * 0.37f, clip->getDuration(), 1e9f}) {
            std::vector<engine::NodePose> pose = engine::Animation3D::restPose(*model);
            clip->evaluate(t, pose);
            if (sprite) {
                sprite->setPose(pose);
            }
        }
    }
    if (sprite) {
        (void)sprite->getBoundingBox();
    }
    return 0;
}
