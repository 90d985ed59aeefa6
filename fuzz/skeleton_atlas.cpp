// An atlas text of any content is read; every region it accepts must lie on its page, and
// attachments bound to it must get texture coordinates inside the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/log/Log.h"
#include "engine/skeleton/AtlasReader.h"
#include "engine/skeleton/RegionAttachment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto atlas = engine::AtlasReader::read(text, "folder", "fuzz.atlas");
    if (!atlas) {
        return 0;
    }
    for (const engine::AtlasRegion& region : atlas->getRegions()) {
        if (region.page < 0 || size_t(region.page) >= atlas->getPages().size()) {
            std::abort();
        }
        const engine::AtlasPage& page = atlas->getPages()[size_t(region.page)];
        engine::RegionAttachment attachment;
        attachment.width = 10.0f;
        attachment.height = 10.0f;
        attachment.bind(&region, &page, region.page);
        for (const engine::Vec2& uv : attachment.uvs) {
            if (!(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f)) {
                std::abort();
            }
        }
    }
    return 0;
}
