// Item-list documents (the owned items, the shop's stock): any text must read without a crash,
// and whatever was read must write out and read back as a sound document with the same items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/log/Log.h"
#include "progression/ItemListDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    using tavelorn::items::ItemListDocument;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::shared_ptr<tavelorn::items::Item>> items;
    ItemListDocument::read(text, "fuzz", items);
    const std::string written = ItemListDocument::write(items);
    std::vector<std::shared_ptr<tavelorn::items::Item>> again;
    if (ItemListDocument::read(written, "fuzz", again) != ItemListDocument::Status::Sound ||
        again.size() != items.size() || ItemListDocument::write(again) != written) {
        std::abort();
    }
    return 0;
}
