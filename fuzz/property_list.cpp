// Any bytes as a property list, and whatever parses as a sprite sheet on a small texture: the
// reader must reject what it cannot read with a log line, and the sheet loader must add only
// frames that lie on the texture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log/Log.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/render/plist/PlistValue.h"
#include "engine/render/plist/PropertyList.h"
#include "engine/render/sprites/Sprite.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Texture2D.h"

namespace {

// Asks each value for every type whatever it really holds, so the conversions between unlike types
// run too, and hands its text form to the rectangle and vector parsers. Then it does the same for
// the children of arrays and dictionaries.
void touchEverything(const engine::PlistValue& value, int depth) {
    (void)value.asDouble();
    (void)value.asInt();
    (void)value.asBool();
    const std::string text = value.asString();
    (void)engine::PropertyList::parseRect(text);
    (void)engine::PropertyList::parseVec2(text);
    // This bounds the recursion on deeply nested input. The root has depth 0, so values at depth 9
    // are still converted but their children are not visited.
    if (depth > 8) {
        return;
    }
    for (const auto& item : value.asArray()) {
        touchEverything(item, depth + 1);
    }
    for (const auto& [key, member] : value.asDictionary()) {
        touchEverything(member, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made on the first input and shared by all later ones, never deleted. The buffer holds 64 x
    // 32 pixels of 4 bytes, 8192 in all. The log sink is set here too, so it is in place before
    // the first parse.
    static engine::Texture2D* texture = [] {
        engine::setLogSink([](const std::string&) {});
        std::vector<uint8_t> pixels(64 * 32 * 4, 255);
        auto* made = new engine::Texture2D();
        made->initWithData(pixels.data(), 64, 32);
        return made;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue root;
    if (!engine::PropertyList::parse(text, root, "fuzz.plist")) {
        return 0;
    }
    touchEverything(root, 0);
    engine::SpriteFrameCache cache;
    if (cache.addSpriteFramesWithDictionary(root, texture, "fuzz.plist")) {
        // The names come from the input's own dictionary. One listed there may have no frame in
        // the cache, so a null result is skipped and not treated as a failure.
        for (const auto& [name, entry] : root["frames"].asDictionary()) {
            (void)entry;
            engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
            if (frame == nullptr) {
                continue;
            }
            const engine::RefPtr<engine::Sprite> sprite(
                engine::Sprite::createWithSpriteFrame(frame));
            if (sprite) {
                sprite->setFlippedX(true);
                sprite->setFlippedY(true);
            }
        }
    }
    return 0;
}
